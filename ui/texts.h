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

// LANG is "sk", "en" or "de".
// The column of LANG in tables of texts ordered Slovak, English, German; Slovak for any other.
int languageColumn(const QString& LANG);
QString messageText(Message message, const QString& LANG);
const Captions& captions(const QString& LANG);

} // namespace mlyn
