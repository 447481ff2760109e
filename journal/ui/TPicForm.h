#pragma once
// The large view of a picture with its note and date: mode 1 a documentation picture, mode 2 an
// animal picture. The camera's orientation is applied; the form takes the picture's size, or the
// screen's when the picture is larger; the save button shows once the note or the date changed.
#include <QDialog>
#include <QString>
#include <functional>

#include "core/DateTime.h"

class TDateField;
class QLineEdit;
class QPushButton;
class TPictureView;

class TPicForm : public QDialog {
    Q_OBJECT
public:
    TPicForm(QWidget* parent, int mode);
    // Loads the picture; false (the form closes at once) when the file is missing or unreadable.
    bool FormShow(const QString& file, const QString& caption, const QString& note, TDateTime date);
    // What the save writes into the picture's record (the caller's, per mode).
    std::function<void(const QString& note, TDateTime date)> SaveChanges;
    void BtnSaveChanges_Click();
    int Mode() const { return mode_; }
    QString Note() const;
    TDateTime Date() const;

    TPictureView* ImageEnView;
    QLineEdit* ENote;
    TDateField* DTPDate;
    QPushButton* BtnSaveChanges;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormResize();
    QSize minimumFormSize() const;
    int mode_;
    QPixmap picture_;
    TDateTime time_ = 0; // the time of day of the date, kept when only the day changes
};
