#pragma once
// The parts of the program's own open dialog up now that a person uses: the
// name line, the file list (or the detail view shown in its place), the Open
// button and the folder listing behind them.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

struct OpenDialogParts {
  QFileDialog* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  QLineEdit* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  QListView* list = box ? box->findChild<QListView*>("listView") : nullptr;
  QFileSystemModel* model = box ? box->findChild<QFileSystemModel*>() : nullptr;

  bool found() const { return name && list && model; }
  QAbstractItemView* view() const {
    auto* details = box->findChild<QTreeView*>("treeView");
    return details && details->isVisible() ? static_cast<QAbstractItemView*>(details) : list;
  }
  QPushButton* openButton() const {
    return box->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
  }
  // Whether the folder shown lists the file among all it holds, placed.
  bool lists(const QString& file) const {
    const QModelIndex row = model->index(file);
    const auto entries =
        QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    return row.isValid() && row.parent() == view()->rootIndex() &&
           model->rowCount(row.parent()) == entries && !view()->visualRect(row).isEmpty();
  }
  // The middle of the file's row, in the view's viewport.
  QPoint rowCentre(const QString& file) const {
    return view()->visualRect(model->index(file)).center();
  }
  // The completions offered under the name line are on screen.
  bool completionsShown() const {
    QCompleter* completer = name->completer();
    return completer && completer->popup() && completer->popup()->isVisible();
  }
};
