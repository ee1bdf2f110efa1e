#include "texts.h"

#include <array>

namespace mlyn {

namespace {

using Row = std::array<const char*, 3>; // sk, en, de

// In the order of the Message enum.
constexpr std::array<Row, 8> Messages{{
    {"Modry: Poloz kamen.", "Blue: Place a piece.", "Blau: Setz einen Stein."},
    {"Cerveny: Poloz kamen.", "Red: Place a piece.", "Rot: Setz einen Stein."},
    {"Modry: Presun jeden zo svojich kamenov.", "Blue: Move one of your pieces.",
     "Blau: Beweg einen von deine Steine."},
    {"Cerveny: Presun jeden zo svojich kamenov.", "Red: Move one of your pieces.",
     "Rot: Beweg einen von deine Steine."},
    {"Cerveny: Mlyn, vyber 1 modry kamen na odstranenie. (Prednostne vyber ten, ktory nie je "
     "sucastou mlynu.)",
     "Red: Mill, choose 1 blue piece to delete. (Prefer to choose the one, that is not part of "
     "mill.)",
     "Rot: Muhle, wahle 1 blau Stein aus, auszunehmen. (Bevorzuge zu wahlen der, welcher nicht "
     "Teil der Muhle ist.)"},
    {"Modry: Mlyn, vyber 1 cerveny kamen na odstranenie. (Prednostne vyber ten, ktory nie je "
     "sucastou mlynu.)",
     "Blue: Mill, choose 1 red piece to delete. (Prefer to choose the one, that is not part of "
     "mill.)",
     "Blau: Muhle, wahle 1 rot Stein aus, auszunehmen. (Bevorzuge zu wahlen der, welcher nicht "
     "Teil der Muhle ist.)"},
    {"Koniec hry. Vyhral CERVENY.", "Game over. RED won.", "Spielende. ROT siegte."},
    {"Koniec hry. Vyhral MODRY.", "Game over. BLUE won.", "Spielende. BLAU siegte."},
}};

constexpr std::array<Captions, 3> CaptionTable{{
    {"Nova Hra", "Koniec Hry", "Napoveda", "Nastavenia", "Jazyk", "Zmenit jazyk", "Mlyn"},
    {"New Game", "Exit", "Help", "Settings", "Language", "Change Language", "Mill"},
    {"Neu Spiel", "Endspiel", "Hilfe", "Einstellungen", "Sprache", "Sprache wechseln", "Muhle"},
}};

} // namespace

int languageColumn(const QString& LANG)
{
    if (LANG == QLatin1String("en"))
        return 1;
    if (LANG == QLatin1String("de"))
        return 2;
    return 0;
}

QString messageText(Message message, const QString& LANG)
{
    return QString::fromLatin1(Messages[static_cast<std::size_t>(message)][languageColumn(LANG)]);
}

const Captions& captions(const QString& LANG) { return CaptionTable[languageColumn(LANG)]; }

} // namespace mlyn
