/*
 * Serves a table of rows that come in two kinds, told apart by whether their stored texts are
 * empty. A row without texts is a record number, resolved through the log store at each read; a
 * row with texts answers from them alone. showRecords and appendRows fill the rows, text() is the
 * one place that turns either kind into a cell, and data, rowTexts and sort all go through it.
 * Each change of shape is wrapped in the matching begin and end calls, so an attached view stays
 * in step.
 */
#include "logging/RecentContactsModel.h"

#include "logging/RecentContacts.h"

#include <QColor>

#include <algorithm>
#include <numeric>

namespace zr {

RecentContactsModel::RecentContactsModel(const LogStore& log, bool inState, QObject* parent)
    : QAbstractTableModel(parent), log_(log), inState_(inState)
{
    setObjectName(QStringLiteral("RecentContactsModel"));
}

void RecentContactsModel::addColumns()
{
    const QStringList headers = recentContactHeaders(inState_);
    // A second call finds the same headers and stops, so the columns are announced once, as 0 to 7
    // in-state or 0 to 5 otherwise.
    if (headers == headers_)
        return;
    beginInsertColumns(QModelIndex(), int(headers_.size()), int(headers.size()) - 1);
    headers_ = headers;
    endInsertColumns();
}

bool RecentContactsModel::showRecords(int first, int last)
{
    const int count = std::max(0, last - first + 1);
    const bool resized = setRowCount(count);
    // Each row is replaced whole, so rows that held texts become log rows again. For first 31 and
    // last 50, row 0 gets record 50 and row 19 gets record 31.
    for (int i = 0; i < count; ++i)
        rows_[size_t(i)] = Row{last - i, {}};
    // Rows kept by setRowCount now stand for other records, and without this signal the view would
    // go on showing their former texts.
    if (count > 0)
        emit dataChanged(index(0, 0), index(count - 1, columnCount() - 1), {Qt::DisplayRole});
    return resized;
}

bool RecentContactsModel::setRowCount(int count)
{
    const int before = int(rows_.size());
    // The removal is announced before the vector shrinks, because a view may still ask for the old
    // rows while it is being told. Going from 20 rows to 5 removes rows 5 to 19.
    if (count < before) {
        beginRemoveRows(QModelIndex(), count, before - 1);
        rows_.resize(size_t(count));
        endRemoveRows();
    } else if (count > before) {
        beginInsertRows(QModelIndex(), before, count - 1);
        rows_.resize(size_t(count));
        endInsertRows();
    }
    return count != before;
}

bool RecentContactsModel::showsRecords(int first, int last) const
{
    // A reversed range, such as 1 to 0, counts as no rows and so matches an empty list.
    if (rows_.size() != size_t(std::max(0, last - first + 1)))
        return false;
    // A sort that moved any row, or a row held as texts, makes this false even when the same
    // records are listed.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].record != last - int(i) || !rows_[i].texts.isEmpty())
            return false;
    return true;
}

void RecentContactsModel::clear() { setRowCount(0); }

void RecentContactsModel::appendRows(const QVector<QStringList>& rows)
{
    if (rows.isEmpty())
        return;
    const int at = int(rows_.size());
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    // Record 0 is only a filler here: the texts decide what the row shows, and recordAt reads the
    // number from their first column.
    for (const QStringList& texts : rows)
        rows_.push_back(Row{0, texts});
    endInsertRows();
}

QString RecentContactsModel::text(const Row& row, int column) const
{
    if (!row.texts.isEmpty())
        return row.texts.value(column);
    if (column == 0)
        return QString::number(row.record);
    // A record no longer in the store (until the list is refreshed) shows
    // its number alone.
    if (row.record < 1 || row.record > log_.LogCount || size_t(row.record) >= log_.rec.size())
        return {};
    return recentContactText(log_, row.record, inState_, column);
}

int RecentContactsModel::recordAt(int row) const
{
    if (row < 0 || size_t(row) >= rows_.size())
        return 0;
    const Row& r = rows_[size_t(row)];
    return r.texts.isEmpty() ? r.record : recordNumberOfRow(r.texts);
}

QStringList RecentContactsModel::rowTexts(int row) const
{
    QStringList out;
    if (row < 0 || size_t(row) >= rows_.size())
        return out;
    for (int c = 0; c < columnCount(); ++c)
        out << text(rows_[size_t(row)], c);
    return out;
}

int RecentContactsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RecentContactsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant RecentContactsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= rows_.size() || index.column() >= columnCount())
        return {};
    const Row& row = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return text(row, index.column());
    // A contact that "log.txt" does not hold yet is told apart.
    if (row.texts.isEmpty() && isWaiting(row.record)) {
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
            return NotInLogFileText;
        if (role == Qt::ForegroundRole)
            return QColor(Qt::red);
    }
    return {};
}

bool RecentContactsModel::isWaiting(int record) const
{
    // The waiting records are the last ones of the log: with LogCount 10 and waiting 2, records 9
    // and 10 qualify and 8 does not.
    return record > log_.LogCount - log_.waiting && record <= log_.LogCount;
}

QVariant RecentContactsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headers_.at(section);
    if (role == Qt::TextAlignmentRole && section == 0)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void RecentContactsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || rows_.size() < 2)
        return;
    // Each row's text of the column is read once.
    std::vector<QString> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        keys[i] = text(rows_[i], column);
    // Row numbers are sorted instead of the rows, so the old place of each row stays known for
    // moving the persistent indexes later.
    std::vector<int> byText(rows_.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::stable_sort(byText.begin(), byText.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        // Descending order tests for greater instead of reversing an ascending result, which would
        // also turn round the order of equal texts.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });

    // This must come before the rows move: views save their selection and current row as
    // persistent indexes in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (size_t to = 0; to < byText.size(); ++to) {
        // byText maps new place to old and newRowOf the other way. If byText is 2, 0, 1, then old
        // row 2 goes to 0, old row 0 to 1 and old row 1 to 2.
        newRowOf[size_t(byText[to])] = int(to);
        sorted.push_back(std::move(rows_[size_t(byText[to])]));
    }
    rows_.swap(sorted);
    // The selection and the current row move with their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace zr
