/*
 * Presents a member table as a Qt table model and keeps a table view's current row in step with
 * the table's current record. The model maps each shown column to a table field index, reads
 * values for a row only when the view asks, and turns the table's reset, insert, remove and change
 * signals into the matching model notifications. The view builds a new model for each table it is
 * given and sizes the columns from the field display widths after every reset. It follows the
 * record in both directions, with following_ stopping a move made by one side from being sent
 * back. Cell edits and check-box clicks write to the table and post at once.
 */
#include "data/ui/MemberGrid.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>

#include "base/Messages.h"

namespace mc {

// --- model -------------------------------------------------------------------

TmcMemberGridModel::TmcMemberGridModel(TmcMemberTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  // Columns are built even without a table, so columnCount is defined from the start; a null table
  // leaves the model empty and unconnected.
  RebuildColumns();
  if (!table) return;
  connect(table, &TmcMemberTable::AboutToReset, this, [this] {
    // resetDepth_ counts nested AboutToReset/Reset pairs, so only the outermost pair begins and
    // ends the model reset. While it is above zero, rowCount and data answer nothing, so a view
    // never reads a table that is changing.
    if (resetDepth_++ == 0) beginResetModel();
  });
  connect(table, &TmcMemberTable::Reset, this, [this] {
    // A Reset with no matching AboutToReset is ignored. Columns are rebuilt before endResetModel
    // so the view sees the new field list when it reloads.
    if (resetDepth_ > 0 && --resetDepth_ == 0) {
      RebuildColumns();
      endResetModel();
    }
  });
  // Each single-row table signal maps onto the matching begin or end call for one model row.
  connect(table, &TmcMemberTable::RowAboutToBeRemoved, this,
          [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
  connect(table, &TmcMemberTable::RowRemoved, this, [this](int) { endRemoveRows(); });
  connect(table, &TmcMemberTable::RowAboutToBeInserted, this,
          [this](int row) { beginInsertRows(QModelIndex(), row, row); });
  connect(table, &TmcMemberTable::RowInserted, this, [this](int) { endInsertRows(); });
  connect(table, &TmcMemberTable::RowChanged, this, [this](int row) {
    // With no shown columns, index(row, columnCount() - 1) would ask for column -1, so nothing is
    // emitted.
    if (!columns_.isEmpty()) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
  });
  // Values typed into the record being edited show at once.
  connect(table, &TmcMemberTable::RecordChanged, this, [this] {
    // Only the row in dsEdit shows unposted values, since data reads the live record for it, so
    // only that row needs repainting while typing. RecNo is 1-based and rows are 0-based, hence
    // the minus one.
    if (table_ && table_->State() == TmcTableState::dsEdit && !columns_.isEmpty()) {
      const int row = table_->RecNo() - 1;
      Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
  });
}

void TmcMemberGridModel::SetCheckField(const QString& name, std::function<void(int row)> toggle) {
  // Wrapped in a model reset because choosing the check field changes both the flags and the roles
  // of a column.
  beginResetModel();
  checkName_ = name;
  toggle_ = std::move(toggle);
  RebuildColumns();
  endResetModel();
}

void TmcMemberGridModel::RebuildColumns() {
  columns_.clear();
  // checkField_ is resolved before the active test, so it is -1 with no table or no name, and
  // FieldIndex decides it otherwise.
  checkField_ = table_ && !checkName_.isEmpty() ? table_->FieldIndex(checkName_) : -1;
  // An inactive table gives no columns. columns_ holds the field indexes of the visible fields in
  // table order: fields A (visible), B (hidden) and C (visible) give columns_ = {0, 2}.
  if (!table_ || !table_->Active()) return;
  const QList<TmcFieldDef>& fields = table_->Fields();
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].Visible) columns_.append(i);
}

int TmcMemberGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_ || resetDepth_ > 0) return 0;
  return table_->RecordCount();
}

int TmcMemberGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int TmcMemberGridModel::FieldOfColumn(int column) const {
  return column >= 0 && column < columns_.size() ? columns_[column] : -1;
}

int TmcMemberGridModel::ColumnOfField(const QString& name) const {
  if (!table_) return -1;
  // indexOf gives -1 both for a hidden field and for a name FieldIndex cannot find, since columns_
  // holds only valid indexes.
  return static_cast<int>(columns_.indexOf(table_->FieldIndex(name)));
}

int TmcMemberGridModel::SortColumn() const {
  if (!table_) return -1;
  // Only the first of the ';'-separated index fields counts, with " DESC" or " ASC" and
  // surrounding brackets removed. For example, "[Name] DESC;Age" becomes "Name", whose column is
  // then looked up. The header always shows an ascending arrow.
  QString first = table_->IndexFieldNames().section(QLatin1Char(';'), 0, 0).trimmed();
  if (first.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive))
    first.chop(5);
  else if (first.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
    first.chop(4);
  first = first.trimmed();
  if (first.startsWith(QLatin1Char('[')) && first.endsWith(QLatin1Char(']'))) first = first.mid(1, first.size() - 2);
  return first.isEmpty() ? -1 : ColumnOfField(first);
}

QVariant TmcMemberGridModel::data(const QModelIndex& index, int role) const {
  // Any other role is answered empty before the table is touched.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole && role != Qt::CheckStateRole)
    return QVariant();
  if (!table_ || !index.isValid() || resetDepth_ > 0) return QVariant();
  const int field = FieldOfColumn(index.column());
  if (field < 0) return QVariant();
  // The row being edited is read from the live record (Value and DisplayText) instead of the
  // stored row, so typed values show before they are posted.
  const bool current = index.row() == table_->RecNo() - 1 && table_->State() == TmcTableState::dsEdit;
  // The check field answers only CheckStateRole, so it shows a box and no text.
  if (field == checkField_) {
    if (role != Qt::CheckStateRole) return QVariant();
    try {
      const QVariant v = current ? table_->Value(field) : table_->ValueAt(index.row(), field);
      return v.toBool() ? Qt::Checked : Qt::Unchecked;
    } catch (const TDatabaseError&) {
      return QVariant();
    }
  }
  // Columns other than the check field never show a check box.
  if (role == Qt::CheckStateRole) return QVariant();
  try {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return current ? table_->DisplayText(field) : table_->DisplayTextAt(index.row(), field);
      case Qt::TextAlignmentRole: {
        const TmcFieldType t = table_->Fields()[field].Type;
        // Numeric field types are right-aligned and all other types are left-aligned.
        const bool number = t == TmcFieldType::ftInteger || t == TmcFieldType::ftSmallint ||
                            t == TmcFieldType::ftByte || t == TmcFieldType::ftAutoInc || t == TmcFieldType::ftFloat ||
                            t == TmcFieldType::ftCurrency;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
      }
      default:
        return QVariant();
    }
  } catch (const TDatabaseError&) {
    return QVariant();  // a row that cannot be read shows empty
  }
}

QVariant TmcMemberGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !table_) return QVariant();
  // The vertical header gives 1-based row numbers.
  if (orientation == Qt::Vertical) return section + 1;
  const int field = FieldOfColumn(section);
  return field < 0 ? QVariant() : QVariant(table_->Fields()[field].Name);
}

Qt::ItemFlags TmcMemberGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || !table_) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const int field = FieldOfColumn(index.column());
  // The check column is never text-editable; it is checkable unless the model is read-only.
  if (field >= 0 && field == checkField_) return readOnly_ ? f : f | Qt::ItemIsUserCheckable;
  if (field >= 0 && !readOnly_) {
    const TmcFieldType t = table_->Fields()[field].Type;
    // AutoInc, Blob and Bytes fields cannot be edited in the grid.
    if (t != TmcFieldType::ftAutoInc && t != TmcFieldType::ftBlob && t != TmcFieldType::ftBytes)
      f |= Qt::ItemIsEditable;
  }
  return f;
}

bool TmcMemberGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!table_ || !index.isValid() || readOnly_) return false;
  const int field = FieldOfColumn(index.column());
  if (field < 0) return false;
  if (field == checkField_) {
    if (role != Qt::CheckStateRole) return false;
    try {
      // With a toggle callback the click is handed over and value is ignored. Otherwise the record
      // is moved to, edited and posted with the checked state stored as a boolean.
      if (toggle_) {
        toggle_(index.row());
      } else {
        if (table_->RecNo() != index.row() + 1) table_->SetRecNo(index.row() + 1);
        table_->Edit();
        table_->SetValue(field, value.toInt() == Qt::Checked);
        table_->Post();
      }
      Q_EMIT dataChanged(index, index);
      return true;
    } catch (const TDatabaseError& e) {
      // Cancel drops the half-made edit so the row goes back to its stored value.
      table_->Cancel();
      Messages().Error(e.Text());
      return false;
    }
  }
  if (role != Qt::EditRole) return false;
  try {
    if (table_->RecNo() != index.row() + 1) table_->SetRecNo(index.row() + 1);
    // Comparing display texts means an editor closed without a change starts no edit and posts
    // nothing.
    if (table_->DisplayText(field) == value.toString()) return true;  // nothing changed
    table_->Edit();
    table_->SetValue(field, value);
    table_->Post();
    return true;
  } catch (const TDatabaseError& e) {
    table_->Cancel();
    Messages().Error(e.Text());
    return false;
  }
}

// The requested order is ignored: the index is always the bracketed field name, ascending.
void TmcMemberGridModel::sort(int column, Qt::SortOrder) {
  const int field = FieldOfColumn(column);
  if (!table_ || field < 0) return;
  try {
    table_->SetIndexFieldNames(QLatin1Char('[') + table_->Fields()[field].Name + QLatin1Char(']'));
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
}

// --- view --------------------------------------------------------------------

TmcMemberGrid::TmcMemberGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("dgActiveMember"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets plain typing open the cell editor.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  // Rows of one height: the view never measures rows, whatever the record count.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are the font height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->hide();
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  // A title click goes through SortByColumn, which also emits IndexFieldNamesChanged.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TmcMemberGrid::SortByColumn);
}

void TmcMemberGrid::SetTable(TmcMemberTable* table) {
  // The previous table's connections to this view are removed, so its record moves no longer steer
  // this grid.
  if (TmcMemberTable* previous = Table()) disconnect(previous, nullptr, this, nullptr);
  QAbstractItemModel* old = model();
  model_ = new TmcMemberGridModel(table, this);
  setModel(model_);
  // The old model is deleted only if this view owns it. deleteLater waits until control returns to
  // the event loop.
  if (old && old->parent() == this) old->deleteLater();
  if (table) {
    connect(table, &TmcMemberTable::RecordChanged, this, &TmcMemberGrid::FollowRecord);
    connect(table, &TmcMemberTable::IndexFieldNamesChanged, this,
            [this] { horizontalHeader()->setSortIndicator(model_->SortColumn(), Qt::AscendingOrder); });
  }
  // Building the model emits no reset, so AfterReset is also called directly once.
  connect(model_, &QAbstractItemModel::modelReset, this, &TmcMemberGrid::AfterReset);
  AfterReset();
}

void TmcMemberGrid::AfterReset() {
  if (!model_ || !model_->Table()) return;
  const TmcMemberTable* table = model_->Table();
  const int charWidth = fontMetrics().averageCharWidth();
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int field = model_->FieldOfColumn(c);
    const int width = table->Fields()[field].DisplayWidth;
    // Width is DisplayWidth characters times the average character width plus 8, but at least 40
    // pixels. For example, 10 characters at 7 px give 78 px, while 3 characters at 7 px give 29
    // px, which is raised to 40.
    setColumnWidth(c, std::max(40, width * charWidth + 8));
  }
  horizontalHeader()->setSortIndicator(model_->SortColumn(), Qt::AscendingOrder);
  FollowRecord();
}

void TmcMemberGrid::FollowRecord() {
  // following_ blocks re-entry: setCurrentIndex below calls currentChanged, which would otherwise
  // move the table again.
  if (!model_ || !model_->Table() || following_) return;
  const TmcMemberTable* table = model_->Table();
  // RecNo 0 means there is no current record.
  if (!table->Active() || table->RecNo() == 0 || model_->columnCount() == 0) return;
  const int row = table->RecNo() - 1;
  if (currentIndex().row() == row) return;
  following_ = true;
  // Keeps the current column, clamped to the column range, with -1 (no current index) becoming 0.
  const int column = std::max(0, currentIndex().column());
  setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
  scrollTo(currentIndex());
  following_ = false;
}

void TmcMemberGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Skipped while FollowRecord sets the index, so a move that came from the table is not written
  // back to it.
  if (following_ || !model_ || !model_->Table() || !current.isValid()) return;
  TmcMemberTable* table = model_->Table();
  if (!table->Active() || table->RecNo() == current.row() + 1) return;
  following_ = true;
  try {
    table->SetRecNo(current.row() + 1);  // posts a pending edit first
  } catch (const TDatabaseError& e) {
    // A failed move cancels the pending edit and shows the database message.
    table->Cancel();
    Messages().Error(e.Text());
  }
  following_ = false;
}

void TmcMemberGrid::SortByColumn(int column) {
  if (!model_) return;
  model_->sort(column, Qt::AscendingOrder);
  // Sends the table's resulting index names so the owner can store them.
  if (model_->Table()) Q_EMIT IndexFieldNamesChanged(model_->Table()->IndexFieldNames());
}

bool TmcMemberGrid::DeleteCurrentRecord() {
  TmcMemberTable* table = Table();
  if (!table || !table->Active() || table->RecNo() == 0) return false;
  // Nothing is deleted unless the user answers Yes.
  if (!Messages().Question(QStringLiteral("Are you sure you want to remove its components?"))) return false;
  try {
    table->Delete();
    return true;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return false;
  }
}

void TmcMemberGrid::PostPendingEdit() {
  TmcMemberTable* table = Table();
  if (!table || !table->Active()) return;
  try {
    // CheckBrowseMode posts a pending edit; if posting fails, the edit is cancelled and the
    // message shown.
    table->CheckBrowseMode();
  } catch (const TDatabaseError& e) {
    table->Cancel();
    Messages().Error(e.Text());
  }
}

void TmcMemberGrid::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Delete deletes the record, but not while a cell editor is open, where the key goes to the
  // editor.
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && state() != EditingState) {
    DeleteCurrentRecord();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TmcMemberGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  // In EditingState focus has moved into the grid's own cell editor, so posting then would happen
  // in the middle of typing.
  if (state() != EditingState) PostPendingEdit();
}

}  // namespace mc
