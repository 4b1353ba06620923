#pragma once
// The rows of the recent-contacts list (ListView1) for its view. A row listed
// from the log holds only its record number: its texts are read from the log
// store when the view paints the row or a screen reader asks for it, so a
// list of the whole log costs one number per record. Rows handed in as texts
// (the earlier contacts of a call) are kept as given.
//
// The log store is read as it stands: whoever changes its records refreshes
// the list (ReloadAndRefresh, recordLogged) before control returns to the
// event loop.

#include "logstore/LogStore.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zr {

inline const QString NotInLogFileText = QStringLiteral("Not yet in log.txt");

class RecentContactsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read their texts as recentContactRow gives them for the variant.
    RecentContactsModel(const LogStore& log, bool inState, QObject* parent = nullptr);

    // The columns of the variant (recentContactHeaders); none before.
    void addColumns();

    // Rows for records last down to first, newest first; the rows before go.
    // The rows change their texts in place, and rows are added or removed at
    // the end when their number changes (the view keeps its header and what
    // it knows of its rows; its selection is its own to clear). True when
    // the number of rows changed.
    bool showRecords(int first, int last);
    // Whether the rows are those showRecords(first, last) makes, in its order.
    bool showsRecords(int first, int last) const;
    void clear();
    // Rows added below the others, as texts.
    void appendRows(const QVector<QStringList>& rows);

    // The record number a row stands for (its "Rec#"), 0 when none.
    int recordAt(int row) const;
    // Whether record is a contact waiting to be written to "log.txt"
    // (LogStore::waiting): its row is red, with NotInLogFileText as its tool
    // tip and accessible description.
    bool isWaiting(int record) const;
    // The texts of a row, one per column.
    QStringList rowTexts(int row) const;
    QStringList headers() const { return headers_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the rows once by the column's texts, letter case ignored; equal
    // texts keep their order. The selection stays with its row.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // Rows added (empty) or removed at the end; true when the number changed.
    bool setRowCount(int count);
    struct Row {
        int record = 0;      // listed from the log when texts is empty
        QStringList texts;
    };
    QString text(const Row& row, int column) const;

    const LogStore& log_;
    bool inState_ = true;
    QStringList headers_;
    std::vector<Row> rows_;
};

} // namespace zr
