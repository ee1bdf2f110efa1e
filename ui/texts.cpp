/*
 * Holds the window's texts in three languages and looks them up by language and purpose. Every
 * lookup goes through languageColumn(), which turns the language code into 0, 1 or 2, so the
 * tables must all keep the order Slovak, English, German. The enum value picks the row without a
 * range check, so a new value needs its row at the same place in the table. Texts with %1 are
 * returned as they stand, for the caller to fill in.
 */
#include "texts.h"

#include "game.h"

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

// Here a row is a language and the entries follow the fields of Captions, the other way round from
// the tables of Row. The fields are filled by position, so a field moved in the struct must move
// in all three rows.
constexpr std::array<Captions, 3> CaptionTable{{
    {"Nova Hra", "Koniec Hry", "Napoveda", "Nastavenia", "Jazyk", "Zmenit jazyk", "Mlyn"},
    {"New Game", "Exit", "Help", "Settings", "Language", "Change Language", "Mill"},
    {"Neu Spiel", "Endspiel", "Hilfe", "Einstellungen", "Sprache", "Sprache wechseln", "Muhle"},
}};

// In the order of the ComputerText enum.
constexpr std::array<Row, 15> ComputerTexts{{
    {"Vratit tah", "Take back", "Zurucknehmen"},
    {"Rada", "Hint", "Tipp"},
    {"Pocitac", "Computer", "Computer"},
    {"Lahka uroven", "Easy", "Leicht"},
    {"Stredna uroven", "Normal", "Normal"},
    {"Tazka uroven", "Hard", "Schwer"},
    {"Pocitac hra za cerveneho", "Computer plays red", "Computer spielt Rot"},
    {"Pocitac hra za modreho", "Computer plays blue", "Computer spielt Blau"},
    {"Koniec hry. Remiza.", "Game over. Draw.", "Spielende. Unentschieden."},
    {"Rovnaka pozicia sa zopakovala tretikrat.", "The same position came up for the third time.",
     "Dieselbe Stellung kam zum dritten Mal vor."},
    {"100 tahov za sebou bez mlyna.", "100 turns in a row without a mill.",
     "100 Zuge in Folge ohne Muhle."},
    {"%1 ma menej ako tri kamene.", "%1 has fewer than three pieces.",
     "%1 hat weniger als drei Steine."},
    {"%1 nema ziadny tah.", "%1 has no move left.", "%1 kann nicht mehr ziehen."},
    {"Ziadny hrac nema tah, a vtedy vyhrava modry.",
     "Neither side can move, which gives the game to blue.",
     "Keine Seite kann ziehen, dann gewinnt Blau."},
    {"Pocitac nemohol vybrat tah (%1). Hra pokracuje ako hra dvoch hracov; Nova hra vrati "
     "pocitac.",
     "The computer could not choose a move (%1). The game goes on as a game of two players; New "
     "Game brings the computer back.",
     "Der Computer konnte keinen Zug wahlen (%1). Das Spiel geht fur zwei Spieler weiter; Neu "
     "Spiel bringt den Computer zuruck."},
}};

constexpr Row ColourNames[] = {{"Modry", "Blue", "Blau"}, {"Cerveny", "Red", "Rot"}};

} // namespace

// The comparison is exact and case counts: "en" gives 1, while "EN" or an empty string falls
// through to 0, Slovak.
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

// The reference is into a constant table, so it stays valid after the language changes, but it
// goes on naming the old language's row.
const Captions& captions(const QString& LANG) { return CaptionTable[languageColumn(LANG)]; }

QString computerText(ComputerText text, const QString& LANG)
{
    // For example, ComputerText::NoMill has the value 10, and with "de" the column is 2, which
    // gives "100 Zuge in Folge ohne Muhle." The strings must stay within Latin-1, because
    // fromLatin1() takes each byte as one character.
    return QString::fromLatin1(ComputerTexts[static_cast<std::size_t>(text)][languageColumn(LANG)]);
}

QString colourName(int player, const QString& LANG)
{
    // Any player other than Red is named as blue, so callers must not pass an empty point's value.
    return QString::fromLatin1(ColourNames[player == Red ? 1 : 0][languageColumn(LANG)]);
}

} // namespace mlyn
