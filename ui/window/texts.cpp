/*
 * Holds the wording of the program in Slovak, English and German and turns enum values, record
 * errors and game outcomes into finished sentences. A language code becomes a column number, an
 * enum value a row number, and the two together pick a string from constant tables; nothing is
 * computed beforehand or remembered between calls. The functions for errors and endings build on
 * the simpler lookups: they fetch a pattern with a %1 marker, then put a word, a side's name or a
 * line number in its place. The enums and the tables must keep the same order, since rows are
 * found by position alone.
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

// Turned round from the other tables: here a row is a whole language and the strings in it fill
// the members of Captions by position. The rows must therefore stay in the order sk, en, de, the
// same as the columns of Row, because languageColumn serves as the index for both.
constexpr std::array<Captions, 3> CaptionTable{{
    {"Nova Hra", "Koniec Hry", "Napoveda", "Nastavenia", "Jazyk", "Zmenit jazyk", "Mlyn"},
    {"New Game", "Exit", "Help", "Settings", "Language", "Change Language", "Mill"},
    {"Neu Spiel", "Endspiel", "Hilfe", "Einstellungen", "Sprache", "Sprache wechseln", "Muhle"},
}};

// In the order of the ComputerText enum. UTF-8, with the letters of each language: a speech
// synthesizer reads the bare forms wrongly.
constexpr std::array<Row, 87> ComputerTexts{{
    {"Vrátiť ťah", "Take back", "Zurücknehmen"},
    {"Rada", "Hint", "Tipp"},
    {"Počítač", "Computer", "Computer"},
    {"Ľahká úroveň", "Easy", "Leicht"},
    {"Stredná úroveň", "Normal", "Normal"},
    {"Ťažká úroveň", "Hard", "Schwer"},
    {"Počítač hrá za červeného", "Computer plays red", "Computer spielt Rot"},
    {"Počítač hrá za modrého", "Computer plays blue", "Computer spielt Blau"},
    {"Koniec hry. Remíza.", "Game over. Draw.", "Spielende. Unentschieden."},
    {"Rovnaká pozícia sa zopakovala tretíkrát.", "The same position came up for the third time.",
     "Dieselbe Stellung kam zum dritten Mal vor."},
    {"100 ťahov za sebou bez mlyna.", "100 turns in a row without a mill.",
     "100 Züge in Folge ohne Mühle."},
    {"%1 má menej ako tri kamene.", "%1 has fewer than three pieces.",
     "%1 hat weniger als drei Steine."},
    {"%1 nemá žiadny ťah.", "%1 has no move left.", "%1 kann nicht mehr ziehen."},
    {"Žiadny hráč nemá ťah, a vtedy vyhráva modrý.",
     "Neither side can move, which gives the game to blue.",
     "Keine Seite kann ziehen, dann gewinnt Blau."},
    {"Počítač nemohol vybrať ťah (%1). Hra pokračuje ako hra dvoch hráčov; Nova hra vráti "
     "počítač.",
     "The computer could not choose a move (%1). The game goes on as a game of two players; New "
     "Game brings the computer back.",
     "Der Computer konnte keinen Zug wählen (%1). Das Spiel geht für zwei Spieler weiter; Neu "
     "Spiel bringt den Computer zurück."},
    {"Znova", "Redo", "Wiederholen"},
    {"Partia", "Game", "Partie"},
    {"Uložiť...", "Save...", "Speichern..."},
    {"Otvoriť...", "Open...", "Öffnen..."},
    {"Kopírovať", "Copy", "Kopieren"},
    {"Nápoveda k hre s počítačom", "Help on playing the computer",
     "Hilfe zum Spiel gegen den Computer"},
    {"Partie mlyna (*.mlyn)", "Mill games (*.mlyn)", "Mühle-Partien (*.mlyn)"},
    {"Všetky súbory (*)", "All files (*)", "Alle Dateien (*)"},
    {"Ťahy", "Moves", "Züge"},
    {"Partia skončila. Pokračuj cez Vrátiť ťah alebo Nova Hra.",
     "The game is over. Go on with Take back or New Game.",
     "Die Partie ist zu Ende. Weiter mit Zurücknehmen oder Neu Spiel."},
    {"Partiu %1 sa nedá otvoriť.\n%2", "The game %1 cannot be opened.\n%2",
     "Die Partie %1 kann nicht geöffnet werden.\n%2"},
    {"Partiu sa nepodarilo uložiť do %1: %2\nSúbor zostal, aký bol.",
     "The game could not be saved to %1: %2\nThe file is as it was.",
     "Die Partie konnte nicht in %1 gespeichert werden: %2\nDie Datei ist unverändert."},
    {"Riadok %1: ", "Line %1: ", "Zeile %1: "},
    {"Súbor neobsahuje žiadnu partiu.", "The file holds no game.",
     "Die Datei enthält keine Partie."},
    {"Súbor je na partiu priveľký (viac ako 1 MiB).",
     "The file is too large for a game (over 1 MiB).",
     "Die Datei ist für eine Partie zu groß (über 1 MiB)."},
    {"Súbor nie je text v UTF-8.", "The file is not UTF-8 text.", "Die Datei ist kein UTF-8-Text."},
    {"značka nie je uzavretá.", "a tag is not closed.", "ein Tag ist nicht geschlossen."},
    {"komentár \"{\" nie je uzavretý.", "a comment \"{\" is not closed.",
     "ein Kommentar \"{\" ist nicht geschlossen."},
    {"\"%1\" nie je ťah.", "\"%1\" is not a turn.", "\"%1\" ist kein Zug."},
    {"\"%1\" menuje bod, ktorý doska nemá.", "\"%1\" names a point the board does not have.",
     "\"%1\" nennt einen Punkt, den das Brett nicht hat."},
    {"\"%1\" nie je na tomto mieste dovolený ťah.", "\"%1\" is not a legal turn here.",
     "\"%1\" ist hier kein erlaubter Zug."},
    {"\"%1\" uzavrie mlyn, ale neberie kameň: záznam je odrezaný.",
     "\"%1\" closes a mill but takes no stone: the record is cut off.",
     "\"%1\" schließt eine Mühle, nimmt aber keinen Stein: die Aufzeichnung bricht ab."},
    {"\"%1\" prichádza po konci partie.", "\"%1\" comes after the end of the game.",
     "\"%1\" kommt nach dem Ende der Partie."},
    {"\"%1\" nie je názov značky.", "\"%1\" is not a tag name.",
     "\"%1\" ist kein Name eines Tags."},
    {"značky zaberajú viac ako 64 KiB.", "the tags take more than 64 KiB.",
     "die Tags belegen mehr als 64 KiB."},
    {"pozícia \"%1\" nemá tvar body modrého / body červeného / kamene v ruke / hráč na ťahu.",
     "the position \"%1\" is not blue's points / red's points / stones in hand / side to act.",
     "die Stellung \"%1\" hat nicht die Form Punkte von Blau / Punkte von Rot / Steine in der "
     "Hand / Seite am Zug."},
    {"pozícia kladie dva kamene na %1.", "the position puts two stones on %1.",
     "die Stellung setzt zwei Steine auf %1."},
    {"%1 má na doske a v ruke viac ako deväť kameňov.",
     "%1 has more than nine stones on the board and in hand.",
     "%1 hat auf dem Brett und in der Hand mehr als neun Steine."},
    {"kamene v ruke nesedia s hráčom na ťahu: prvý kladie modrý, potom sa striedajú.",
     "the stones in hand do not fit the side to act: blue places first, then the sides take "
     "turns.",
     "die Steine in der Hand passen nicht zur Seite am Zug: Blau setzt zuerst, dann abwechselnd."},
    {"%1 má menej ako tri kamene: partia by už skončila.",
     "%1 has fewer than three stones: the game would be over.",
     "%1 hat weniger als drei Steine: die Partie wäre schon zu Ende."},
    {"Z pozície", "From a position", "Aus einer Stellung"},
    // The person's name and the record of games won and lost.
    {"Vaše meno...", "Your name...", "Ihr Name..."},
    {"Vaše meno v zázname partií a v zozname ťahov (bez mena: %1):",
     "Your name in the records of your games and in the move list (none given: %1):",
     "Ihr Name in den Aufzeichnungen Ihrer Partien und in der Zugliste (ohne Namen: %1):"},
    {"OK", "OK", "OK"},
    {"Zrušiť", "Cancel", "Abbrechen"},
    {"Štatistika...", "Statistics...", "Statistik..."},
    {"Úroveň", "Level", "Stufe"},
    {"Výhry", "Won", "Gewonnen"},
    {"Remízy", "Drawn", "Remis"},
    {"Prehry", "Lost", "Verloren"},
    {"Najviac výhier za sebou", "Longest run of wins", "Längste Siegesserie"},
    {"Vymazať...", "Clear...", "Löschen..."},
    {"Zavrieť", "Close", "Schließen"},
    {"Vymazať záznam všetkých partií proti počítaču? Nedá sa to vrátiť späť.",
     "Clear the record of all games against the computer? This cannot be undone.",
     "Die Aufzeichnung aller Partien gegen den Computer löschen? Das lässt sich nicht "
     "rückgängig machen."},
    {"Vymazať", "Clear", "Löschen"},
    {"Záznam partií sa nepodarilo vymazať: %1", "The record of games could not be cleared: %1",
     "Die Aufzeichnung der Partien konnte nicht gelöscht werden: %1"},
    {"Meno sa nepodarilo uložiť do %1. Platí doterajšie meno.",
     "Your name could not be kept in %1. The name before stays.",
     "Ihr Name konnte nicht in %1 gespeichert werden. Es bleibt der bisherige Name."},
    {"Úroveň sa nepodarilo uložiť do %1: platí len v tomto okne.",
     "The level could not be kept in %1: it holds in this window only.",
     "Die Stufe konnte nicht in %1 gespeichert werden: sie gilt nur in diesem Fenster."},
    {"Partiu sa nepodarilo zapísať do záznamu partií %1: %2",
     "The game could not be counted in the record of games %1: %2",
     "Die Partie konnte nicht in die Aufzeichnung der Partien %1 eingetragen werden: %2"},
    // The analysis pane.
    {"Analýza", "Analysis", "Analyse"},
    {"Tabuľky koncoviek sa zostavujú…", "Endgame tables are being built…",
     "Endspieltabellen werden erstellt…"},
    {"Počítač premýšľa…", "The computer is thinking…", "Der Computer denkt nach…"},
    {"Partia skončila.", "The game is over.", "Die Partie ist zu Ende."},
    {"Analýza zlyhala (%1).", "The analysis failed (%1).", "Die Analyse ist fehlgeschlagen (%1)."},
    {"počíta sa…", "searching…", "wird berechnet…"},
    {"vyhrá za %1 ťah", "wins in %1 turn", "gewinnt in %1 Zug"},
    {"vyhrá za %1 ťahy", "wins in %1 turns", "gewinnt in %1 Zügen"},
    {"vyhrá za %1 ťahov", "wins in %1 turns", "gewinnt in %1 Zügen"},
    {"prehrá za %1 ťah", "loses in %1 turn", "verliert in %1 Zug"},
    {"prehrá za %1 ťahy", "loses in %1 turns", "verliert in %1 Zügen"},
    {"prehrá za %1 ťahov", "loses in %1 turns", "verliert in %1 Zügen"},
    {"remíza", "draw", "Remis"},
    {"vyhrá, hĺbka %1", "wins, depth %1", "gewinnt, Tiefe %1"},
    {"prehrá, hĺbka %1", "loses, depth %1", "verliert, Tiefe %1"},
    {"lepšie pre modrého, hĺbka %1", "better for blue, depth %1", "besser für Blau, Tiefe %1"},
    {"lepšie pre červeného, hĺbka %1", "better for red, depth %1", "besser für Rot, Tiefe %1"},
    {"vyrovnané, hĺbka %1", "even, depth %1", "ausgeglichen, Tiefe %1"},
    // The review of the game.
    {"Rozbor partie", "Review game", "Partie analysieren"},
    {"Rozbor partie: %1 z %2 ťahov", "Reviewing the game: %1 of %2 turns",
     "Partie wird analysiert: %1 von %2 Zügen"},
    {"Zastaviť", "Stop", "Anhalten"},
    {"Rozbor partie zlyhal (%1).", "The review of the game failed (%1).",
     "Die Analyse der Partie ist fehlgeschlagen (%1)."},
    {"lepšie %1", "better %1", "besser %1"},
}};
// A row for every text, the last one included.
static_assert(ComputerTexts.size() == std::size_t(ComputerText::BetterTurn) + 1 &&
              ComputerTexts.back()[0] != nullptr);

// UTF-8, as the texts above that name them.
constexpr Row ColourNames[] = {{"Modrý", "Blue", "Blau"}, {"Červený", "Red", "Rot"}};

} // namespace

// Gives the index of a language in the tables: 0 for Slovak, 1 for English, 2 for German. The
// comparison is exact, so "EN", "en_US" or an empty code all end at 0; the result is thus a valid
// index whatever the string holds. HelpPages in helppage.h has the same order and the same
// fallback, so the two should change together.
int languageColumn(const QString& LANG)
{
    if (LANG == QLatin1String("en"))
        return 1;
    if (LANG == QLatin1String("de"))
        return 2;
    return 0;
}

// The message's enum value is used directly as a row number and operator[] does not check it, so a
// new Message needs its row at the same position in Messages.
QString messageText(Message message, const QString& LANG)
{
    // Latin-1 is enough because these rows are spelled in plain ASCII. An accented letter added to
    // them would be UTF-8, two or more bytes, and show as as many wrong characters; such a row
    // would need fromUtf8, as computerText has it.
    return QString::fromLatin1(Messages[static_cast<std::size_t>(message)][languageColumn(LANG)]);
}

// The reference is to a constant table that lasts as long as the program, so a caller may keep it,
// but after a change of language must ask again.
const Captions& captions(const QString& LANG) { return CaptionTable[languageColumn(LANG)]; }

// Returns the pattern as it stands, with %1 and %2 still in it; the caller fills them with arg,
// which replaces the lowest number first. The wins and losses counted in turns have three rows
// each because Slovak has three forms: 1 ťah, 2 to 4 ťahy, 5 and more ťahov. English and German
// repeat their plural in the last two, so whoever picks the row can follow the Slovak rule for
// every language.
QString computerText(ComputerText text, const QString& LANG)
{
    return QString::fromUtf8(ComputerTexts[static_cast<std::size_t>(text)][languageColumn(LANG)]);
}

QString recordErrorText(const RecordError& error, const QString& LANG)
{
    // The reasons are in the order of the kinds, up to the last kind.
    static_assert(int(ComputerText::TooFewStones) - int(ComputerText::Empty) ==
                  RecordError::TooFewStones);
    // The kind is an offset from the Empty text. That text is row 28 of the table and the one for
    // TooFewStones row 44, so the assertion holds while that last kind is 16. It checks only the
    // distance between the two ends: two kinds swapped in between would still compile and show
    // each other's reasons.
    const auto reason = ComputerText(int(ComputerText::Empty) + int(error.kind));
    QString text = computerText(reason, LANG);
    // Some reasons, such as the one for a file without a game, have no marker. Calling arg on them
    // would change nothing but make Qt print a warning about a missing argument.
    if (text.contains(QLatin1String("%1"))) {
        // A word may be as long as the file; the box shows its start.
        constexpr int Shown = 40;
        // The word is decoded as UTF-8 and usually shown as the record has it. For the two kinds
        // that count a side's stones it is "red" or else taken as blue, and is replaced by the
        // translated name.
        QString word = QString::fromStdString(error.word);
        // These name a side, in the language of the box; a sentence begins with it.
        if (error.kind == RecordError::TooManyStones || error.kind == RecordError::TooFewStones)
            word = colourName(error.word == "red" ? Red : Blue, LANG);
        // The limit is on the word alone, without the dots: 40 characters are shown whole, 41
        // become the first 40 and "...", which makes 43.
        if (word.size() > Shown)
            word = word.left(Shown) + QStringLiteral("...");
        // arg does not look again at what it has put in, so a word that itself holds "%1" appears
        // literally.
        text = text.arg(word);
    }
    // The number goes into the prefix before the two are joined. Joined first, arg would also
    // replace a "%1" that came from the word. An error whose line is 0 or less has no place in the
    // file to name and gets no prefix.
    if (error.line > 0)
        text = computerText(ComputerText::AtLine, LANG).arg(error.line) + text;
    return text;
}

// Explains why the game ended, without saying who won. The two endings that are one side's own
// failing name the loser: with red blocked, English gives "Red has no move left." When both sides
// are blocked the sentence is fixed, as the rule it states favours blue whoever was to move.
QString endReasonText(const Outcome& outcome, const QString& LANG)
{
    // Fetched for every outcome, though only the first two cases use it.
    const QString loser = colourName(outcome.loser(), LANG);
    switch (outcome.ending) {
    case Ending::FewerThanThree:
        return computerText(ComputerText::FewerThanThree, LANG).arg(loser);
    case Ending::NoMove:
        return computerText(ComputerText::NoMove, LANG).arg(loser);
    case Ending::BothBlocked:
        return computerText(ComputerText::BothBlocked, LANG);
    case Ending::Repetition:
        return computerText(ComputerText::Repetition, LANG);
    case Ending::NoMill:
        return computerText(ComputerText::NoMill, LANG);
    // Listed rather than left to a default, so that a compiler that warns about unhandled enum
    // values can point here when an ending is added.
    case Ending::None:
        break;
    }
    // A game without an ending gives an empty string, as would a value that no case above names.
    return {};
}

// The names are capitalised in all three languages because the patterns that take them begin with
// the marker.
QString colourName(int player, const QString& LANG)
{
    // Everything other than Red counts as blue, Empty included, so a caller must make sure it has
    // a real side before asking for its name.
    return QString::fromUtf8(ColourNames[player == Red ? 1 : 0][languageColumn(LANG)]);
}

} // namespace mlyn
