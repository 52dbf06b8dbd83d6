#pragma once
// Private to the GUI layer: the order in which a person chose the files of
// an open dialog. The dialog answers with its list's selected rows, whose
// order follows the folder listing as it loads, sorts and refreshes; the
// order chosen is the order typed in the file name line or, for files
// picked in the list, the order the name line showed them in as they were
// picked: the order clicked, a range picked with Shift in the list's order.
#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;
class QItemSelectionModel;
class QLineEdit;

class FileChoiceOrder : public QObject {
 public:
  // Follows the person's choice in a dialog drawn by Qt itself (not the
  // desktop's own dialog), from now until the dialog closes.
  explicit FileChoiceOrder(QFileDialog& dialog);

  // The files the person chose, in the order chosen: while the name line
  // holds what was typed, the files it names in the order written (a file
  // written twice comes twice); else the dialog's chosen files in the order
  // picked, those the picks do not name after the others in the dialog's
  // order.
  QStringList ordered(const QStringList& chosen) const;

  // The files a file name line names, absolute, in the order written, read
  // as the dialog reads it: names in double quotes, or the whole line as one
  // name; a name that is no file of `folder` may start with "~".
  static QStringList typedFiles(const QString& line, const QString& folder);

 private:
  void followSelection();
  void hideCompletions();

  QFileDialog& dialog_;
  QLineEdit* nameLine_ = nullptr;
  QItemSelectionModel* selection_ = nullptr;
  QString typed_;        // the name line as the person last typed it
  QStringList clicked_;  // the selected files, in the order picked
};
