// The main window. Controls and handlers keep the names the other code and the tests know
// them by (CheckBox10, N3Click); handlers stay short and call the folder that owns the
// logic. Handlers live in several files:
// form1.cpp (window, start-up, Convert), form1_files.cpp (open, saves, batch),
// form1_search.cpp (search, word-wrap preview), form1_about.cpp (about dialog).
#pragma once

#include "app/inputhold.h"
#include "app/wordsource.h"
#include "convert/convert.h"
#include "convert/textconvert.h"
#include "files/fileio.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QAction;
class QKeyEvent;
class TBK_Drag;

namespace pane {
class TextPane;
}

// Lives for the whole run of the program.
struct AppState {
    QString currentFilePath;  // the full path last named for loading
    QString titlePrefix;      // "Quillmend " + FileVersion + " "
    bool converted = false;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    AppState state;

    // Toolbar
    QWidget* Panel1 = nullptr;
    QPushButton* ALButton1 = nullptr;  // 파일
    QPushButton* ALButton2 = nullptr;  // 변환
    QPushButton* ALButton5 = nullptr;  // 설정창▼
    QPushButton* ALButton3 = nullptr;  // 대하여
    QPushButton* ALButton4 = nullptr;  // 종료

    // Settings panel
    QWidget* Panel2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;  // cut-aware joining
    QCheckBox* CheckBox13 = nullptr;  // UTF-8 reading
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // 검색(&S)
    QLineEdit* Edit2 = nullptr;      // line-end characters
    QLineEdit* Edit3 = nullptr;      // line-start characters

    // Panes and status bar
    QWidget* Panel3 = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* Panel4 = nullptr;
    pane::TextPane* Memo1 = nullptr;  // source
    pane::TextPane* Memo2 = nullptr;  // result
    QStatusBar* StatusBar2 = nullptr;

    // File menu
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // 열기...
    QAction* N3 = nullptr;  // 간단히 저장
    QAction* N4 = nullptr;  // 다른 파일로 저장...

    // Drop target
    TBK_Drag* BK_Drag1 = nullptr;

    // Published operations
    bool Convert();
    QString GetFileVersion() const;

    // Handlers
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void ALButton5Click();
    void CheckBox11Click();
    void Button4Click();
    void Button3Click();
    void CheckBox8Click();
    void ALEdit1ButtonClick();
    // key is the Qt::Key of a key press in Edit1; setting it to 0 consumes the key.
    void Edit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void N1Click();
    void N3Click();
    void N4Click();
    void BK_Drag1DragDropFile(QObject* Sender, const QStringList& Files);

    // Message conventions: every title is the prefix and a suffix.
    QString fileName() const;                       // of the current file path
    void setTitleSuffix(const QString& suffix);     // title = prefix + suffix
    void showWorking(const QString& name, const QString& activity);  // ": [name] activity"
    void showIdle();                                 // "- [name]" of the current file
    void setStatus(const QString& text);
    QString statusText() const;

    // The conversion options as the controls hold them now.
    quill::Options readOptions() const;
    // The source pane's encoding (UTF-8 only when read so) and the cut-aware mode; no
    // dictionary yet.
    quill::TextOptions readTextOptions() const;

    // The file load shared by the open command and the batch (form1_files.cpp).
    void loadFile(const QString& path);
    // With the cut-aware mode on, once a run: the dictionary is missing or cannot be read.
    void warnDictionary(const app::WordSource& source);

    // What both saves write through; tests put a device there that fails part-way.
    files::WriteThrough writeThrough;
    // Where the cut-aware mode finds its words; tests give a fixed list.
    std::function<app::WordSource()> wordSource = app::koreanWords;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolbar();
    void createSettingsPanel();
    void createPanes();
    void createFileMenu();
    void wireHandlers();
    const quill::Dictionary* smartWords(const QString& name);

    QLabel* statusLabel_ = nullptr;  // the status bar's single text
    // Taken while a conversion or a save runs.
    app::InputHold* hold_ = nullptr;
    // What the opt-in modes found wrong with a file or the dictionary; made on first use.
    void showWarning(const QString& text);
    bool dictionaryWarned_ = false;
    // Where the open and save dialogs start: the path chosen last in each.
    QString lastOpenPath_;
    QString lastSavePath_;
};
