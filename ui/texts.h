#pragma once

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
};

// LANG is "sk", "en" or "de".
// The column of LANG in tables of texts ordered Slovak, English, German; Slovak for any other.
int languageColumn(const QString& LANG);
QString messageText(Message message, const QString& LANG);
const Captions& captions(const QString& LANG);
QString computerText(ComputerText text, const QString& LANG);
// "Blue" or "Red" as a reason names the player; player is Blue or Red.
QString colourName(int player, const QString& LANG);

} // namespace mlyn
