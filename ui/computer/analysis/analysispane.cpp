#include "analysispane.h"

#include "scores.h"

#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

namespace mlyn {

namespace {

// The form of a count's noun: one, few (Slovak's two to four) or many.
ComputerText countForm(ComputerText one, int count, const QString& LANG)
{
    int form = count == 1 ? 0 : 2;
    if (languageColumn(LANG) == 0 && count >= 2 && count <= 4)
        form = 1;
    return ComputerText(int(one) + form);
}

// Where a turn's line breaks when one row is too narrow for it.
const QString RowBreak = QStringLiteral("\n");

} // namespace

QString analysisValueText(const AnalysedTurn& turn, const QString& LANG)
{
    switch (turn.kind) {
    case AnalysedTurn::Win:
        return computerText(countForm(ComputerText::WinsInOne, turn.turns, LANG), LANG)
            .arg(turn.turns);
    case AnalysedTurn::Loss:
        return computerText(countForm(ComputerText::LosesInOne, turn.turns, LANG), LANG)
            .arg(turn.turns);
    case AnalysedTurn::Draw:
        return computerText(ComputerText::DrawValue, LANG);
    case AnalysedTurn::Search:
        break;
    }
    if (turn.depth == 0)
        return computerText(ComputerText::Searching, LANG);
    // A win or a loss the search found is one within its depth, not proven the quickest nor, for
    // a loss, the slowest: no count is given rather than one that may be wrong.
    ComputerText value = ComputerText::Even;
    if (turn.score > MateBound)
        value = ComputerText::SearchWins;
    else if (turn.score < -MateBound)
        value = ComputerText::SearchLoses;
    else if (std::abs(turn.score) >= EvenBelow) {
        const int side = turn.turn.player;
        const int better = turn.score > 0 ? side : side == Blue ? Red : Blue;
        value = better == Blue ? ComputerText::BetterForBlue : ComputerText::BetterForRed;
    }
    return computerText(value, LANG).arg(turn.depth);
}

AnalysisPane::AnalysisPane(QWidget* parent, const QString& language)
    : QListWidget(parent), LANG(language)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    // Lines of two rows stay whole, and the texts are laid out by this pane rather than cut.
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setAccessibleName(computerText(ComputerText::Analysis, LANG));
    connect(this, &QListWidget::itemSelectionChanged, this, &AnalysisPane::selectionChanged);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int at = item ? item->data(Qt::UserRole).toInt() : -1;
        if (at >= 0 && at < int(m_turns.size()))
            emit turnChosen(m_turns[std::size_t(at)].turn);
    });
}

AnalysisPane::~AnalysisPane()
{
    // The list's own teardown tells of no selection to a pane already half gone.
    blockSignals(true);
}

void AnalysisPane::useSolver(EndgameSolver solver)
{
    stop();
    m_worker.reset();
    m_solver = std::move(solver);
}

void AnalysisPane::follow(const Match& match, const PointNames& names, bool computerToAct)
{
    Shown shown{match.state().starts, match.outcome(), computerToAct && !match.over()};
    if (m_shown == shown)
        return;
    m_shown = std::move(shown);
    m_names = names;
    m_turns.clear();
    // Reports of the position before are no longer wanted.
    ++m_generation;
    if (m_worker)
        m_worker->stop();
    if (match.over()) {
        showNote(ComputerText::AnalysisOver);
        return;
    }
    if (computerToAct) {
        showNote(ComputerText::AnalysisWaits);
        return;
    }
    m_note.reset();
    showLines();
    if (!m_worker) {
        m_worker = std::make_unique<AnalysisWorker>(m_solver);
        connect(m_worker.get(), &AnalysisWorker::analysed, this, &AnalysisPane::received);
        connect(m_worker.get(), &AnalysisWorker::tablesLoading, this,
                [this](std::uint64_t generation) {
                    if (generation == m_generation)
                        showNote(ComputerText::AnalysisTables);
                });
        connect(m_worker.get(), &AnalysisWorker::failed, this,
                [this](std::uint64_t generation, const QString& what) {
                    if (generation != m_generation)
                        return;
                    showNote(ComputerText::AnalysisFailed,
                             what.isEmpty() ? QStringLiteral("?") : what);
                });
    }
    m_worker->analyse(match, m_generation);
}

void AnalysisPane::stop()
{
    ++m_generation;
    if (m_worker)
        m_worker->stop();
    m_shown.reset();
    m_turns.clear();
    m_note.reset();
    showLines();
}

void AnalysisPane::received(std::uint64_t generation, const std::vector<AnalysedTurn>& turns)
{
    if (generation != m_generation)
        return;
    m_turns = turns;
    m_note.reset();
    showLines();
}

void AnalysisPane::showNote(ComputerText note, const QString& detail)
{
    m_turns.clear();
    m_note = note;
    m_noteDetail = detail;
    showLines();
}

void AnalysisPane::retranslate()
{
    setAccessibleName(computerText(ComputerText::Analysis, LANG));
    showLines();
}

void AnalysisPane::showLines()
{
    // Laid out anew, the same turn is selected again, and a selection that stays is not news;
    // a new position's turns start with none.
    const std::optional<TurnChange> selected = m_selected;
    blockSignals(true);
    clear();
    if (m_note) {
        QString text = computerText(*m_note, LANG);
        if (!m_noteDetail.isEmpty())
            text = text.arg(m_noteDetail);
        auto* note = new QListWidgetItem(text, this);
        note->setFlags(Qt::ItemIsEnabled);
    }
    const int width = viewport()->width() - 2 * spacing() - 8;
    for (std::size_t i = 0; i < m_turns.size() && m_names; ++i) {
        const AnalysedTurn& turn = m_turns[i];
        const QString name = QString::fromStdString(m_names->turn(turn.turn));
        const QString value = analysisValueText(turn, LANG);
        QString text = name + QStringLiteral("  ") + value;
        if (fontMetrics().horizontalAdvance(text) > width)
            text = name + RowBreak + value;
        auto* line = new QListWidgetItem(text, this);
        line->setData(Qt::UserRole, int(i));
        // Read as one sentence, whichever rows it takes.
        line->setData(Qt::AccessibleTextRole, name + QStringLiteral(", ") + value);
        if (selected && turn.turn == *selected)
            setCurrentItem(line);
    }
    blockSignals(false);
    selectionChanged();
}

void AnalysisPane::selectionChanged()
{
    const std::optional<TurnChange> turn = selectedTurn();
    if (turn == m_selected)
        return;
    m_selected = turn;
    emit turnSelected(turn);
}

std::optional<TurnChange> AnalysisPane::selectedTurn() const
{
    const QList<QListWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    const int at = chosen.front()->data(Qt::UserRole).toInt();
    if (!chosen.front()->data(Qt::UserRole).isValid() || at < 0 || at >= int(m_turns.size()))
        return std::nullopt;
    return m_turns[std::size_t(at)].turn;
}

QStringList AnalysisPane::lines() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void AnalysisPane::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        showLines();
}

} // namespace mlyn
