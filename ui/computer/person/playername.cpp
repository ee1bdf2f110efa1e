/*
 * Cleans a name both before it is kept and after it is read, and falls back from the kept name to
 * the login name and then to "?", so that personName() is never empty.
 */
#include "playername.h"

#include "levelsetting.h"

#include <QSettings>

namespace mlyn {

namespace {

const QString NameKey = QStringLiteral("computer/name");

} // namespace

QString cleanName(const QString& typed)
{
    QString name = typed;
    for (QChar& c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    // Must follow the loop, so that the spaces put in there merge with their neighbours.
    name = name.simplified();
    if (name.size() > MaxNameLength) {
        name.truncate(MaxNameLength);
        // Never half a character outside the basic plane.
        if (name.back().isHighSurrogate())
            name.chop(1);
        // The cut may fall just after a space: 39 letters, a space and more letters leave 39.
        name = name.trimmed();
    }
    return name;
}

QString storedName()
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return {};
    // The file may have been written by hand.
    return cleanName(settings->value(NameKey).toString());
}

// A name of spaces alone cleans to empty, which removes the key.
bool storeName(const QString& name) { return storeSetting(NameKey, cleanName(name)); }

QString defaultName()
{
    const QString user = cleanName(qEnvironmentVariable("USER"));
    return user.isEmpty() ? QStringLiteral("?") : user;
}

QString personName()
{
    const QString name = storedName();
    return name.isEmpty() ? defaultName() : name;
}

} // namespace mlyn
