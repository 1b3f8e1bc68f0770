// The about dialog: one call fills every text and shows it modally.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace about {

// A picture that can be clicked; it draws nothing until it has a picture.
class ClickImage : public QWidget {
    Q_OBJECT
public:
    explicit ClickImage(QWidget* parent = nullptr);

    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

// The link of the last ShowAbout; it outlives the dialog.
QString aboutLink();

}  // namespace about

class TTheAbout : public QDialog {
    Q_OBJECT
public:
    explicit TTheAbout(QWidget* parent = nullptr);

    // An empty description hides its memo and makes the dialog that much lower; a
    // non-null picture replaces the icon. Returns the modal result (1 after OK).
    int ShowAbout(const QString& title, const QString& version, const QString& author,
                  const QString& date, const QString& link, const QString& description,
                  const QPixmap& picture);

    QLabel* LblTitle = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblDate = nullptr;
    QLabel* LblAuthor = nullptr;
    about::ClickImage* Image2 = nullptr;
    QPlainTextEdit* MemoDescription = nullptr;
    QPlainTextEdit* MemoCopyright = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnLink = nullptr;

    void BtnOkClick();
    void BtnLinkClick();
    void Image2Click();

    static constexpr int kClientWidth = 286;
    static constexpr int kClientHeight = 283;

private:
    void setClientHeight(int height);

    struct BottomAnchor {
        QWidget* control;
        int bottomGap;  // from the control's top to the dialog's bottom
    };
    std::vector<BottomAnchor> bottomAnchored_;
};
