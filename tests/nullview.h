#pragma once

#include "board.h"
#include "game.h"
#include "view.h"

#include "../game/nullview.h"

#include <QFile>
#include <QtTest>

namespace testing {

// The game's own view that shows nothing, shared with the benchmarks.
using NullView = mlyn::NullView;

inline QByteArray shippedFile(const char* name)
{
    QFile f(QStringLiteral(MLYN_DATA_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", name);
    return f.readAll();
}

inline mlyn::Board standardBoard()
{
    static const mlyn::Board board = mlyn::loadBoard(MLYN_DATA_DIR "/data.txt");
    return board;
}

// Sets the owners of points 1 to 24 from a row of characters: '.' empty, 'b' blue, 'r' red.
// Blanks may group the row for reading.
inline void setOwners(mlyn::Game& game, const QString& owners)
{
    const QString row = QString(owners).remove(' ');
    QCOMPARE(row.size(), mlyn::PointCount);
    for (int i = 1; i <= mlyn::PointCount; ++i) {
        const QChar c = row[i - 1];
        game.A[i].HRAC = c == 'b' ? mlyn::Blue : c == 'r' ? mlyn::Red : mlyn::Empty;
    }
}

inline QString owners(const mlyn::Game& game)
{
    QString row;
    for (int i = 1; i <= mlyn::PointCount; ++i)
        row += game.A[i].HRAC == mlyn::Blue ? 'b' : game.A[i].HRAC == mlyn::Red ? 'r' : '.';
    return row;
}

} // namespace testing
