// A drop of 200 files, converted and saved one after another, leaves no leak behind. In the
// sanitizer build LeakSanitizer looks for one right after the run, while the window still
// lives, and again when the program ends.
#include "tests/support/realfiles.h"

#include <QCheckBox>
#include <QFileInfo>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMEND_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMEND_LSAN 1
#endif
#endif
#ifdef QUILLMEND_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using testsupport::contents;
using testsupport::expectedSave;
using testsupport::generateNovel;
using testsupport::WindowOnFiles;

class Leaks : public WindowOnFiles {};

TEST_F(Leaks, BatchOf200FilesLeavesNoLeak)
{
    form->CheckBox10->setChecked(false);  // the batch saves each file itself
    std::mt19937 rng(200);
    std::vector<QByteArray> texts;
    QStringList sources;
    QString expectedSummary;
    for (int i = 0; i < 200; ++i) {
        texts.push_back(generateNovel(rng, i % 10 == 9 ? 2 : 30, i % 3 == 0));
        const QString name = QStringLiteral("권 %1.txt").arg(i, 3, 10, QLatin1Char('0'));
        sources << write(name, texts.back());
        expectedSummary += i % 10 == 9
            ? QStringLiteral("실패: [%1]   파일 내용과 코드페이지를 확인해주세요.\r\n").arg(name)
            : QStringLiteral("성공: [%1] >  [[S]%1]\r\n").arg(name);
    }
    drop(sources);

    EXPECT_EQ(summary(), expectedSummary);
    for (int i = 0; i < 200; ++i) {
        const QString result = path(QStringLiteral("[S]권 %1.txt").arg(i, 3, 10, QLatin1Char('0')));
        if (i % 10 == 9)
            EXPECT_FALSE(QFileInfo::exists(result)) << i;
        else
            EXPECT_EQ(contents(result), expectedSave(texts[i])) << i;
        EXPECT_EQ(contents(sources[i]), texts[i]) << i;
    }
#ifdef QUILLMEND_LSAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks; see its report above";
#endif
}

}  // namespace
