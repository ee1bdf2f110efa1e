#pragma once

#include "game.h"
#include "nullview.h"
#include "view.h"

#include <QString>
#include <QStringList>
#include <array>

namespace testing {

// Short names of the messages, in the order of the enum.
inline const char* const MessageNames[] = {"blue place", "red place", "blue move", "red move",
                                           "red mill",   "blue mill", "red wins",  "blue wins"};

inline QString messageName(mlyn::Message message)
{
    return QLatin1String(MessageNames[static_cast<int>(message)]);
}

inline mlyn::Message messageNamed(const QString& name)
{
    for (int i = 0; i < 8; ++i)
        if (name == QLatin1String(MessageNames[i]))
            return static_cast<mlyn::Message>(i);
    qFatal("no message named %s", qPrintable(name));
}

// Records what the game draws and says. The picture holds one character a point: '.' empty,
// 'b' and 'r' stones, 'B' and 'R' selected stones.
class RecordingView : public mlyn::View {
public:
    QString picture = QString(mlyn::PointCount, '.');
    std::array<std::array<bool, 10>, 3> reserve{}; // [player][slot], true while the stone is there
    QStringList messages;
    QStringList ends;
    QStringList faults; // calls that no game should make

    // What New game draws: an empty board and both reserves full.
    void newBoard()
    {
        picture = QString(mlyn::PointCount, '.');
        for (int player : {1, 2})
            for (int slot = 1; slot <= 9; ++slot)
                reserve[player][slot] = true;
    }

    void stone(int point, mlyn::StoneColour colour) override
    {
        static const char codes[] = {'b', 'r', 'B', 'R'};
        if (checkPoint(point))
            picture[point - 1] = QLatin1Char(codes[static_cast<int>(colour)]);
    }
    void clearPoint(int point) override
    {
        if (checkPoint(point))
            picture[point - 1] = '.';
    }
    void clearReserveSlot(int player, int slot) override
    {
        if ((player != 1 && player != 2) || slot < 1 || slot > 9)
            faults << QStringLiteral("reserve slot %1/%2").arg(player).arg(slot);
        else if (!reserve[player][slot])
            faults << QStringLiteral("reserve slot %1/%2 cleared twice").arg(player).arg(slot);
        else
            reserve[player][slot] = false;
    }
    void showMessage(mlyn::Message message) override { messages << messageName(message); }
    void showEndMessage(mlyn::Message message) override
    {
        messages << messageName(message);
        ends << messageName(message);
    }

private:
    bool checkPoint(int point)
    {
        if (point >= 1 && point <= mlyn::PointCount)
            return true;
        faults << QStringLiteral("point %1").arg(point);
        return false;
    }
};

// The stones placed so far by a player, from the turn counter.
inline int placedBy(int player, int POLOZENE)
{
    const int placed = std::min(POLOZENE, mlyn::Placements);
    return player == mlyn::Blue ? (placed + 1) / 2 : placed / 2;
}

// Checks that the recorded picture, the reserves and the stone counters agree with the game.
// Returns what disagrees, empty when all is well.
inline QString disagreement(const mlyn::Game& game, const RecordingView& view)
{
    if (!view.faults.isEmpty())
        return view.faults.join(", ");
    int selected = 0;
    int onBoard[3] = {};
    for (int i = 1; i <= mlyn::PointCount; ++i) {
        const QChar shown = view.picture[i - 1];
        const int owner = game.A[i].HRAC;
        const QChar expected = owner == mlyn::Blue ? 'b' : owner == mlyn::Red ? 'r' : '.';
        if (shown.toLower() != expected)
            return QStringLiteral("point %1 shows %2, holds %3").arg(i).arg(shown).arg(owner);
        if (shown.isUpper()) {
            ++selected;
            if (!game.OZNACENE || game.Z2 != i)
                return QStringLiteral("point %1 shown selected").arg(i);
        }
        if (owner == mlyn::Blue || owner == mlyn::Red)
            ++onBoard[owner];
    }
    if (game.OZNACENE && selected != 1)
        return QStringLiteral("the selected stone is not shown");
    for (int player : {mlyn::Blue, mlyn::Red}) {
        const int placed = placedBy(player, game.POLOZENE);
        for (int slot = 1; slot <= 9; ++slot)
            if (view.reserve[player][slot] != (slot > placed))
                return QStringLiteral("reserve %1 slot %2").arg(player).arg(slot);
        const int inPlay = player == mlyn::Blue ? game.HRAC1 : game.HRAC2;
        if (inPlay != onBoard[player] + mlyn::StonesPerPlayer - placed)
            return QStringLiteral("player %1 has %2 in play").arg(player).arg(inPlay);
    }
    return {};
}

} // namespace testing
