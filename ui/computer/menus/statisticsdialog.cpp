/*
 * Shows the kept tallies as a table with one row for each pair of level and computer's colour, and
 * lets the person clear them. showStatistics builds the dialog, and fill writes the cells, once
 * before the dialog opens and again after an attempt to clear. The figures come from
 * StatisticsFile::read each time, so the table follows the file and not a copy held here.
 */
#include "statisticsdialog.h"

#include "game.h"
#include "gamestatistics.h"
#include "modalboxes.h"
#include "texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mlyn {

namespace {

// The headings, in the same order as the cells that fill builds; a column added to one must be
// added to the other.
constexpr std::array<ComputerText, 6> Columns{ComputerText::Level, ComputerText::Computer,
                                              ComputerText::Won,   ComputerText::Drawn,
                                              ComputerText::Lost,  ComputerText::LongestRun};
// The position here is cast to a Level in fill, so the order must match the enumerators.
constexpr std::array<ComputerText, 3> LevelNames{ComputerText::Easy, ComputerText::Normal,
                                                 ComputerText::Hard};

// Rows run by level, then red before blue, so the row is twice the level's index, plus one for
// blue: Hard with the computer as blue is 2 * 2 + 1 = 5, the last of six. The table must already
// have its rows and columns. Filling it again is fine, for setItem deletes the item it replaces.
// The current run is kept in the tally but not shown.
void fill(QTableWidget& table, const Statistics& statistics, const QString& LANG)
{
    int row = 0;
    for (std::size_t level = 0; level < LevelNames.size(); ++level) {
        for (const int colour : {Red, Blue}) {
            const Tally& tally = statistics.of(Level(level), colour);
            const QStringList cells{computerText(LevelNames[level], LANG),
                                    colourName(colour, LANG),
                                    QString::number(tally.won),
                                    QString::number(tally.drawn),
                                    QString::number(tally.lost),
                                    QString::number(tally.longest)};
            for (int column = 0; column < cells.size(); ++column) {
                auto* item = new QTableWidgetItem(cells[column]);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // From the third column on the cells are counts, aligned right so that their
                // digits line up.
                if (column >= 2)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table.setItem(row, column, item);
            }
            ++row;
        }
    }
    table.resizeColumnsToContents();
}

} // namespace

void showStatistics(ModalBoxes& boxes, QWidget& parent, const QString& LANG)
{
    QDialog dialog(&parent);
    dialog.setObjectName(QStringLiteral("statisticsDialog"));
    QString title = computerText(ComputerText::Statistics, LANG);
    title.remove(QStringLiteral("..."));
    dialog.setWindowTitle(title);

    auto* table = new QTableWidget(int(LevelNames.size()) * 2, int(Columns.size()), &dialog);
    table->setObjectName(QStringLiteral("statistics"));
    table->setAccessibleName(title);
    QStringList headers;
    for (const ComputerText column : Columns)
        headers << computerText(column, LANG);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Reading can wait for another window's lock, and a damaged file is set aside at this point,
    // which leaves a table of zeros.
    fill(*table, StatisticsFile::read(), LANG);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* clear =
        buttons->addButton(computerText(ComputerText::Clear, LANG), QDialogButtonBox::ActionRole);
    clear->setObjectName(QStringLiteral("clear"));
    QPushButton* close =
        buttons->addButton(computerText(ComputerText::Close, LANG), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
        if (!boxes.question(&dialog, computerText(ComputerText::ClearQuestion, LANG),
                            computerText(ComputerText::ClearAnswer, LANG),
                            computerText(ComputerText::Cancel, LANG)))
            return;
        if (const QString why = StatisticsFile::clear(); !why.isEmpty())
            boxes.message(&dialog, computerText(ComputerText::ClearFailed, LANG).arg(why));
        // Read again even when clearing failed, so that the table shows what the file holds and
        // not an assumed row of zeros.
        fill(*table, StatisticsFile::read(), LANG);
    });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    boxes.exec(dialog);
}

} // namespace mlyn
