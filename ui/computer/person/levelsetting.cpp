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

Level storedLevel()
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return Level::Normal;
    const QString name = settings->value(LevelKey).toString();
    return levelFromName(name.toStdString()).value_or(Level::Normal);
}

void storeLevel(Level level)
{
    const auto settings = openSettings();
    // A file that could not be read is left alone rather than written over with one key.
    if (settings->status() != QSettings::NoError)
        return;
    // Named as the command line names them, so that the file reads as the option does.
    settings->setValue(LevelKey, QString::fromLatin1(levelName(level)));
}

bool storedAnalysisShown()
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return false;
    return settings->value(AnalysisKey).toString() == QLatin1String("shown");
}

void storeAnalysisShown(bool shown)
{
    const auto settings = openSettings();
    if (settings->status() != QSettings::NoError)
        return;
    settings->setValue(AnalysisKey, shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

} // namespace mlyn
