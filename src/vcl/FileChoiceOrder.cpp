#include "vcl/FileChoiceOrder.h"

#include <pwd.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <vector>

namespace {

// "~", "~/name" and "~user/name" with the home folder put in; any other
// name, and a user the system does not know, as written.
QString tildeExpanded(const QString& name) {
  if (!name.startsWith(u'~')) return name;
  const qsizetype slash = name.indexOf(u'/');
  const QString user = name.mid(1, slash < 0 ? -1 : slash - 1);
  QString home = QDir::homePath();
  if (!user.isEmpty()) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const QByteArray login = user.toLocal8Bit();
    if (getpwnam_r(login.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
      return name;
    home = QFile::decodeName(found->pw_dir);
  }
  return slash < 0 ? home : home + name.mid(slash);
}

// One spelling for each file: absolute, without "." and "..".
QString sameFileKey(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

FileChoiceOrder::FileChoiceOrder(QFileDialog& dialog) : dialog_(dialog) {
  nameLine_ = dialog.findChild<QLineEdit*>("fileNameEdit");
  if (nameLine_)
    connect(nameLine_, &QLineEdit::textEdited, this,
            [this](const QString& text) { typed_ = text; });
  // The list and the detail view share this selection.
  if (auto* list = dialog.findChild<QListView*>("listView")) selection_ = list->selectionModel();
  if (selection_)
    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            [this] { followSelection(); });
  // A folder typed and entered: the dialog goes there, once it has done so.
  if (auto* model = dialog.findChild<QFileSystemModel*>())
    connect(model, &QFileSystemModel::rootPathChanged, this, [this] { hideCompletions(); },
            Qt::QueuedConnection);
}

// The completions of the folder left behind would cover the list and take
// the next click.
void FileChoiceOrder::hideCompletions() {
  if (auto* completer = nameLine_ ? nameLine_->completer() : nullptr)
    if (completer->popup()) completer->popup()->hide();
}

void FileChoiceOrder::followSelection() {
  // The dialog selects the folder it shows when its name line empties (a
  // folder typed and entered): that is no file picked, and an open with it
  // would only enter the folder again.
  const QString shown = sameFileKey(dialog_.directory().absolutePath());
  for (const QModelIndex& row : selection_->selectedRows())
    if (sameFileKey(row.data(QFileSystemModel::FilePathRole).toString()) == shown)
      return selection_->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  // The selection's own order, which the name line shows as it follows each
  // pick: files clicked one by one in the order clicked, a range picked with
  // Shift in the list's order. It is taken at each pick: a later sort of the
  // listing puts the selection in the list's order without a word.
  clicked_.clear();
  for (const QModelIndex& row : selection_->selectedRows())
    clicked_ << sameFileKey(row.data(QFileSystemModel::FilePathRole).toString());
}

QStringList FileChoiceOrder::ordered(const QStringList& chosen) const {
  if (nameLine_ && !typed_.isEmpty() && nameLine_->text() == typed_) {
    // The files as written, a file written twice twice: the dialog's
    // selection holds each file once, and may have lost one as the line
    // was typed.
    QStringList files;
    for (const QString& file : typedFiles(typed_, dialog_.directory().absolutePath()))
      if (QFileInfo(file).isFile()) files << sameFileKey(file);
    if (!files.isEmpty()) return files;
  }
  QHash<QString, qsizetype> rank;
  for (qsizetype i = 0; i < clicked_.size(); ++i) rank.insert(clicked_[i], i);
  const auto rankOf = [&](const QString& file) {
    return rank.value(sameFileKey(file), clicked_.size());
  };
  QStringList files = chosen;
  std::stable_sort(files.begin(), files.end(),
                   [&](const QString& a, const QString& b) { return rankOf(a) < rankOf(b); });
  return files;
}

QStringList FileChoiceOrder::typedFiles(const QString& line, const QString& folder) {
  QStringList names;
  if (!line.contains(u'"')) {
    names << line;
  } else {
    // Every second piece between the quotes is a name.
    const QStringList pieces = line.split(u'"');
    for (qsizetype i = 1; i < pieces.size(); i += 2) names << pieces[i];
  }
  QStringList files;
  for (const QString& name : names) {
    const QString prefix = folder + u'/';
    const QString file = QFileInfo::exists(prefix + name) ? name : tildeExpanded(name);
    files << (QFileInfo(file).isAbsolute() ? file : prefix + file);
  }
  return files;
}
