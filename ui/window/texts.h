#pragma once

#include "gamerecord.h"
#include "view.h"

#include <QString>

namespace mlyn {

// The texts the window sets when the language changes, for one language.
struct Captions {
    const char* MenuItem1;
    const char* MenuItem2;
    const char* MenuItem3;
    const char* MenuItem4;
    const char* RadioGroup1;
    const char* Button1;
    const char* Form1;
};

// The texts of the game against the computer, which a game of two people never shows.
enum class ComputerText {
    TakeBack, // the menu bar's commands
    Hint,
    Computer,
    Easy, // the Computer menu's items
    Normal,
    Hard,
    PlaysRed,
    PlaysBlue,
    Draw,       // the status box at a draw, and the first line of its end box
    Repetition, // the reasons an end box names, %1 the loser's colour
    NoMill,
    FewerThanThree,
    NoMove,
    BothBlocked,
    SearchFailed, // %1 what went wrong
    Redo,         // the menu bar's, after Take back
    GameMenu,     // the Game menu and its items
    Save,
    Open,
    Copy,
    Help,  // the page on playing against the computer, for screen readers too
    Files, // the file dialogs' filter
    AllFiles,
    Moves,      // the move list, for screen readers
    GameOver,   // the status box, at a click on the board of a game that has ended
    OpenFailed, // %1 the file, %2 why; before the reason of a record error or the system's
    SaveFailed, // %1 the file, %2 the system's reason
    AtLine,     // %1 the line, before the reason of a record error
    Empty,      // the reasons of record errors, %1 the offending word
    TooLarge,
    NotUtf8,
    TagNotClosed,
    CommentNotClosed,
    NotATurn,
    NotAPoint,
    IllegalTurn,
    CutOff,
    AfterTheEnd,
    TagName,
    TagsTooLarge,
    PositionForm,
    SharedPoint,
    TooManyStones, // %1 the side's colour
    InHand,
    TooFewStones, // %1 the side's colour
    FromPosition, // the move list's first line, when the game began from a position
    // The person's name and the record of games won and lost.
    YourName,  // the Computer menu's item; without its dots, the name dialog's title
    NameLabel, // the name dialog, %1 the name used when none is given
    Ok,
    Cancel,
    Statistics, // the Game menu's item; without its dots, the dialog's title
    Level,      // the columns of its table, after the level and the computer's colour
    Won,
    Drawn,
    Lost,
    LongestRun,
    Clear, // its buttons
    Close,
    ClearQuestion, // the question before clearing, and its answer that clears
    ClearAnswer,
    ClearFailed, // %1 the system's reason
    // Boxes when what the person asked to keep could not be kept: %1 the file, %2 the system's
    // reason.
    NameNotKept,
    LevelNotKept,
    CountFailed,
    // The analysis pane: its menu item and name, its notes, and the values of its turns for the
    // side to act; %1 the turns to the end or the search's depth.
    Analysis,
    AnalysisTables,
    AnalysisWaits,
    AnalysisOver,
    AnalysisFailed, // %1 what went wrong
    Searching,
    WinsInOne, // the plural forms: one, few (Slovak's 2 to 4), many
    WinsInFew,
    WinsInMany,
    LosesInOne,
    LosesInFew,
    LosesInMany,
    DrawValue,
    SearchWins,
    SearchLoses,
    BetterForBlue,
    BetterForRed,
    Even,
    // The review of the game, in the Game menu after Copy:
    ReviewGame,     // the menu item
    ReviewProgress, // its progress box, %1 the turns reviewed, %2 all of them
    ReviewStop,     // the progress box's button
    ReviewFailed,   // %1 what went wrong
    BetterTurn,     // the move list's line under a marked turn, %1 the better turn
};

// LANG is "sk", "en" or "de".
// The column of LANG in tables of texts ordered Slovak, English, German; Slovak for any other.
int languageColumn(const QString& LANG);
QString messageText(Message message, const QString& LANG);
const Captions& captions(const QString& LANG);
QString computerText(ComputerText text, const QString& LANG);
// Why a record cannot be read, and where, as a box says it.
QString recordErrorText(const RecordError& error, const QString& LANG);
// Why a game ended, as its end box and the move list say it; empty while it goes on.
QString endReasonText(const Outcome& outcome, const QString& LANG);
// "Blue" or "Red" as a reason names the player; player is Blue or Red.
QString colourName(int player, const QString& LANG);

} // namespace mlyn
