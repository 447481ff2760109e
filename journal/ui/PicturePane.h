#pragma once
// The picture pane of the journal's pages: the picture with its size as a hint, its position
// label and the tool pictures (add, delete, first, previous, next, last, rotate both ways, save a
// copy). The documentation pictures of page 0 and the animal pictures of page 1 each have one.
#include <QFrame>
#include <QLabel>
#include <QString>
#include <functional>

class QPushButton;

// A picture that opens its large view on a double-click.
class TPictureView : public QLabel {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);
Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// "Double-click for full screen view", CR LF, "Image size: " width "x" height of the file; the
// height first when the camera's orientation turns the picture by 90 degrees. Empty when the
// file cannot be read.
QString PictureSizeHint(const QString& file);

class TPicturePane : public QFrame {
    Q_OBJECT
public:
    // The object names of the pane's controls.
    struct Names {
        const char *pane, *view, *position, *header, *add, *remove, *first, *previous, *next, *last, *rotateLeft, *rotateRight, *saveAs;
    };
    TPicturePane(QWidget* parent, const Names& names);

    // Shows the picture file (turned upright) with its hint and the position text; a missing or
    // unreadable file clears the pane and gives false.
    bool showPicture(const QString& file, const QString& position);
    void clearPicture();
    bool showsPicture() const { return shown_; }
    // The tool pictures that act on a shown picture (delete, browse, rotate, save) follow it.
    void showPictureTools(bool visible);
    // A tool picture of the pane's owner, placed last in the bar.
    void addTool(QPushButton* tool);

    TPictureView* View;
    QLabel* Position;
    QLabel* Header;
    QPushButton *Add, *Remove, *First, *Previous, *Next, *Last, *RotateLeft, *RotateRight, *SaveAs;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutControls();
    void rescale();
    QPixmap picture_;
    QPushButton* extra_ = nullptr;
    bool shown_ = false;
};

// The save-a-copy of a stored picture: a missing source, the save dialog with the given default,
// the question before overwriting; true when copied.
bool SaveAsJpg(const QString& SourceFN, const QString& DestFN,
               const std::function<QString(const QString&, const QString&, const QString&, const QString&)>& chooseSaveFile);
