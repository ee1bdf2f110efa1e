#include "levelsetting.h"

#include <QSettings>
#include <memory>

namespace mlyn {

namespace {

const QString LevelKey = QStringLiteral("computer/level");
const QString AnalysisKey = QStringLiteral("computer/analysis");

} // namespace

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("mlyn"), QStringLiteral("mlyn"));
}

QString settingsPath() { return openSettings()->fileName(); }

bool storeSetting(const QString& key, const QString& value)
{
    const auto settings = openSettings();
    // A file that could not be read is left alone rather than written over with one key.
    if (settings->status() != QSettings::NoError)
        return false;
    if (value.isEmpty())
        settings->remove(key);
    else
        settings->setValue(key, value);
    // Written now rather than when the object goes, so that a failure is known.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

Level storedLevel()
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return Level::Normal;
    const QString name = settings->value(LevelKey).toString();
    return levelFromName(name.toStdString()).value_or(Level::Normal);
}

bool storeLevel(Level level)
{
    // Named as the command line names them, so that the file reads as the option does.
    return storeSetting(LevelKey, QString::fromLatin1(levelName(level)));
}

bool storedAnalysisShown()
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return false;
    return settings->value(AnalysisKey).toString() == QLatin1String("shown");
}

bool storeAnalysisShown(bool shown)
{
    return storeSetting(AnalysisKey, shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

} // namespace mlyn
