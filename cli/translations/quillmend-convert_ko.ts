<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>cli</name>
    <message>
        <source>do not reduce two line breaks in a row to one</source>
        <translation>연달은 두 줄바꿈을 하나로 줄이지 않음</translation>
    </message>
    <message>
        <source>do not halve runs of spaces first</source>
        <translation>먼저 이어진 공백을 반으로 줄이지 않음</translation>
    </message>
    <message>
        <source>end each paragraph with one line break instead of two</source>
        <translation>문단 끝에 줄바꿈을 두 번 대신 한 번 넣음</translation>
    </message>
    <message>
        <source>do not count the digits 0-9 as line-end characters</source>
        <translation>숫자 0-9를 줄끝 문자로 치지 않음</translation>
    </message>
    <message>
        <source>join lines with a middle dot instead of a space</source>
        <translation>줄을 공백 대신 가운뎃점으로 이음</translation>
    </message>
    <message>
        <source>keep the blanks that indent joined lines</source>
        <translation>이은 줄의 들여쓰기 공백을 남김</translation>
    </message>
    <message>
        <source>keep the blank at the end of each line</source>
        <translation>줄마다 끝의 공백을 남김</translation>
    </message>
    <message>
        <source>an empty FILE name</source>
        <translation>빈 파일 이름</translation>
    </message>
    <message>
        <source>standard input is not read; name a file (./- for a file named -)</source>
        <translation>표준 입력은 읽지 않습니다. 파일을 지정하세요 (이름이 -인 파일은 ./-)</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>알 수 없는 옵션 %1</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>옵션 %1에 값이 필요합니다</translation>
    </message>
    <message>
        <source>option %1 given twice</source>
        <translation>옵션 %1이(가) 두 번 주어졌습니다</translation>
    </message>
    <message>
        <source>option %1 needs a PATH</source>
        <translation>옵션 %1에 경로(PATH)가 필요합니다</translation>
    </message>
    <message>
        <source>the value of --encoding is auto, cp949 or utf-8, not %1</source>
        <translation>--encoding의 값은 auto, cp949, utf-8 중 하나입니다. %1은(는) 아닙니다</translation>
    </message>
    <message>
        <source>the value of %1 is not valid UTF-8</source>
        <translation>%1의 값이 올바른 UTF-8이 아닙니다</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>옵션 %1은(는) 값을 받지 않습니다</translation>
    </message>
    <message>
        <source>the value of --explain is text or tsv, not %1</source>
        <translation>--explain의 값은 text 또는 tsv입니다. %1은(는) 아닙니다</translation>
    </message>
    <message>
        <source>no FILE given</source>
        <translation>파일(FILE)이 주어지지 않았습니다</translation>
    </message>
    <message>
        <source>option -o takes exactly one FILE</source>
        <translation>옵션 -o에는 파일(FILE)을 하나만 줄 수 있습니다</translation>
    </message>
    <message>
        <source>option --explain writes no result: leave out -o, --epub and --chapters</source>
        <translation>옵션 --explain은 결과를 쓰지 않습니다. -o, --epub, --chapters를 빼세요</translation>
    </message>
    <message>
        <source>Usage: quillmend-convert [OPTIONS] FILE...
Joins the hard-wrapped lines of novel texts (code page 949 or UTF-8) into
paragraphs, as Quillmend&apos;s convert button does, and writes each result next to
its file as &quot;[S]&quot; + file name, replacing that file, in the file&apos;s encoding. The
size report goes to standard output.

Options:
  -o, --output PATH          write the result to PATH instead (one FILE only);
                             - is standard output, the size report then goes to
                             standard error
  --line-end=CHARS           line-end characters (default: %1)
  --line-start=CHARS         line-start characters (default: %2)
</source>
        <translation>사용법: quillmend-convert [옵션] 파일...
줄마다 끊어 쓴 소설 텍스트(코드페이지 949 또는 UTF-8)의 줄을 Quillmend의 변환
단추처럼 문단으로 잇고, 결과를 파일 옆에 &quot;[S]&quot; + 파일 이름으로, 그 파일이 있으면
바꾸어, 원래 파일의 인코딩으로 씁니다. 용량 보고는 표준 출력으로 나갑니다.

옵션:
  -o, --output PATH          결과를 대신 PATH에 씀 (파일 하나만);
                             -는 표준 출력이며, 그때 용량 보고는 표준 오류로
                             나감
  --line-end=CHARS           줄끝 문자 (기본값: %1)
  --line-start=CHARS         줄머리 문자 (기본값: %2)
</translation>
    </message>
    <message>
        <source>  --smart                    decide each line break from the file&apos;s wrap width,
                             indents and Korean words (for text cut at a fixed
                             width, even inside words); a file with no clear
                             width keeps the rules above; the dictionary is
                             ko_KR or ko in DICPATH, else /usr/share/hunspell
  --explain[=text|tsv]       write no result; print why --smart joins or breaks
                             each line: the wrap it found with the figures
                             behind it, then every line break with its decision,
                             the rule that decided it and how often that rule is
                             right (? marks the ones to check); tsv gives one
                             tab-separated row each, for scripts
  --encoding=auto|cp949|utf-8
                             the files&apos; encoding; auto (the default) takes UTF-8
                             for a file with the byte-order mark or UTF-8 text
                             with at most a few bad bytes, UTF-16 for a file
                             with its mark (saved in UTF-16), else cp949; bytes
                             that are no character stay and are noted on
                             standard error
</source>
        <translation>  --smart                    줄바꿈마다 파일의 줄 너비, 들여쓰기, 한국어 낱말로
                             판단함 (일정한 너비에서, 낱말 안에서도 끊긴 글에
                             알맞음); 뚜렷한 너비가 없는 파일은 위의 규칙을
                             따름; 사전은 DICPATH의 ko_KR 또는 ko, 없으면
                             /usr/share/hunspell
  --explain[=text|tsv]       결과를 쓰지 않고, --smart가 줄마다 잇거나 끊는
                             까닭을 보여 줌: 찾은 줄 너비와 그 근거가 된 수치,
                             이어서 줄바꿈마다 결정, 결정한 규칙, 그 규칙이 맞는
                             비율 (? 표시는 확인할 곳); tsv는 스크립트를 위해
                             한 줄에 탭으로 나눈 행 하나씩
  --encoding=auto|cp949|utf-8
                             파일의 인코딩; auto(기본값)는 바이트 순서 표시가
                             있거나 잘못된 바이트가 몇 개뿐인 UTF-8 텍스트는
                             UTF-8로, 표시가 있는 파일은 UTF-16으로 (UTF-16으로
                             저장), 그 밖에는 cp949로 읽음; 문자가 아닌 바이트는
                             그대로 두고 표준 오류에 알림
</translation>
    </message>
    <message>
        <source>  -h, --help                 show this help
  --version                  show the version

Exit status: 0 when every file was converted and written, 1 when any was refused
or failed, 2 for a usage error.

Messages are in Korean when the locale is Korean (LC_ALL, LC_MESSAGES or LANG
starting with ko), else in English.
</source>
        <translation>  -h, --help                 이 도움말을 보여 줌
  --version                  버전을 보여 줌

종료 상태: 모든 파일을 변환해 썼으면 0, 하나라도 거부되거나 실패했으면 1,
사용법 오류는 2.

로캘이 한국어이면 (LC_ALL, LC_MESSAGES 또는 LANG이 ko로 시작) 메시지를
한국어로, 아니면 영어로 보여 줍니다.
</translation>
    </message>
    <message>
        <source>option --chapter-pattern needs a REGEX</source>
        <translation>옵션 --chapter-pattern에 정규식(REGEX)이 필요합니다</translation>
    </message>
    <message>
        <source>the --chapter-pattern does not compile: %1</source>
        <translation>--chapter-pattern을 컴파일할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>option --title needs a TEXT</source>
        <translation>옵션 --title에 텍스트(TEXT)가 필요합니다</translation>
    </message>
    <message>
        <source>option %1 needs --epub</source>
        <translation>옵션 %1은(는) --epub과 함께 써야 합니다</translation>
    </message>
    <message>
        <source>option --chapter-pattern needs --epub or --chapters</source>
        <translation>옵션 --chapter-pattern은 --epub 또는 --chapters와 함께 써야 합니다</translation>
    </message>
    <message>
        <source>option --title takes exactly one FILE</source>
        <translation>옵션 --title에는 파일(FILE)을 하나만 줄 수 있습니다</translation>
    </message>
    <message>
        <source>option --chapters writes no file and takes no -o</source>
        <translation>옵션 --chapters는 파일을 쓰지 않으므로 -o를 받지 않습니다</translation>
    </message>
    <message>
        <source>quillmend-convert: the Korean dictionary (ko_KR or ko, Debian package hunspell-ko) is not installed; --smart judges words cut at a line end by the file&apos;s own words only</source>
        <translation>quillmend-convert: 한국어 사전(ko_KR 또는 ko, 데비안 패키지 hunspell-ko)이 설치되어 있지 않습니다. --smart는 줄끝에서 끊긴 낱말을 파일 안의 낱말로만 판단합니다</translation>
    </message>
    <message>
        <source>quillmend-convert: this build has no Korean dictionary; --smart judges words cut at a line end by the file&apos;s own words only</source>
        <translation>quillmend-convert: 이 빌드에는 한국어 사전이 없습니다. --smart는 줄끝에서 끊긴 낱말을 파일 안의 낱말로만 판단합니다</translation>
    </message>
    <message>
        <source>quillmend-convert: the Korean dictionary %1 and its .dic cannot be read as a dictionary; --smart judges words cut at a line end by the file&apos;s own words only</source>
        <translation>quillmend-convert: 한국어 사전 %1과(와) 그 .dic을 사전으로 읽을 수 없습니다. --smart는 줄끝에서 끊긴 낱말을 파일 안의 낱말로만 판단합니다</translation>
    </message>
    <message>
        <source>Cannot write the result of &quot;%1&quot; to standard output.</source>
        <translation>&quot;%1&quot;의 결과를 표준 출력에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Try &apos;quillmend-convert --help&apos; for more information.</source>
        <translation>자세한 내용은 &apos;quillmend-convert --help&apos;를 실행해 보세요.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not converted: its result &quot;%2&quot; was written for &quot;%3&quot; in this run.</source>
        <translation>&quot;%1&quot;은(는) 변환하지 않았습니다: 그 결과 &quot;%2&quot;은(는) 이번 실행에서 &quot;%3&quot;의 결과로 이미 썼습니다.</translation>
    </message>
    <message>
        <source>%1: cannot make the e-book: %2</source>
        <translation>%1: 전자책을 만들 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1: no chapter headings found</source>
        <translation>%1: 장 제목을 찾지 못했습니다</translation>
    </message>
    <message numerus="yes">
        <source>%1: only %n line(s); an e-book is made of three lines or more</source>
        <translation>
            <numerusform>%1: 줄이 %n개뿐입니다. 전자책은 세 줄 이상으로 만듭니다</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: no paragraphs to put in an e-book</source>
        <translation>%1: 전자책에 넣을 문단이 없습니다</translation>
    </message>
    <message>
        <source>Cannot write the e-book of &quot;%1&quot; to standard output.</source>
        <translation>&quot;%1&quot;의 전자책을 표준 출력에 쓸 수 없습니다.</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n chapter(s)</source>
        <translation>
            <numerusform>%1: 장 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>There is nothing to convert.</source>
        <translation>변환할 내용이 없습니다.</translation>
    </message>
    <message>
        <source>Check the file&apos;s content and its code page.</source>
        <translation>파일 내용과 코드페이지를 확인해주세요.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>파일 &quot;%1&quot;을(를) 열 수 없습니다. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>파일 &quot;%1&quot;을(를) 만들 수 없습니다. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>파일 &quot;%1&quot;에 쓸 수 없습니다. %2</translation>
    </message>
    <message>
        <source>Text exceeds memo capacity</source>
        <translation>텍스트가 메모 용량을 넘습니다</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>메모리가 부족합니다</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
    <message>
        <source>[%1] : %2 &gt; %3, %4% saved</source>
        <translation>[%1] : %2 &gt; %3, %4% 용량상 절약</translation>
    </message>
    <message>
        <source>code page 949</source>
        <translation>코드페이지 949</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n faulty code unit(s) not valid %2, the first on line %3 at offset %4; each became U+FFFD</source>
        <translation>
            <numerusform>%1: %2로 올바르지 않은 코드 단위 %n개, 첫째는 %3번째 줄 오프셋 %4; 각각 U+FFFD가 되었습니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n byte(s) not valid %2, the first on line %3 at offset %4; kept as they are</source>
        <translation>
            <numerusform>%1: %2로 올바르지 않은 바이트 %n개, 첫째는 %3번째 줄 오프셋 %4; 그대로 두었습니다</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: a NUL byte on line %2 at offset %3 ends the text; the %4 bytes from there on are left out</source>
        <translation>%1: %2번째 줄 오프셋 %3의 NUL 바이트에서 텍스트가 끝납니다; 거기서부터 %4바이트는 빠집니다</translation>
    </message>
    <message>
        <source>  --epub                     write an EPUB e-book, &quot;[S]&quot; + name + &quot;.epub&quot;, with
                             a chapter and a table-of-contents entry for each
                             heading found (제3화, 877화. 혈식, 프롤로그 ...)
  --chapters                 list the headings found (line number and heading)
                             and write nothing
  --chapter-pattern=REGEX    a line is a heading exactly when REGEX (RE2 syntax,
                             matched on the characters of its text) finds a
                             match in it
  --title=TEXT               the e-book&apos;s title (default: the file name)
  --author=TEXT              the e-book&apos;s author
</source>
        <translation>  --epub                     EPUB 전자책 &quot;[S]&quot; + 이름 + &quot;.epub&quot;을 씀; 찾은 제목
                             (제3화, 877화. 혈식, 프롤로그 ...)마다 장 하나와
                             차례 항목 하나
  --chapters                 찾은 제목을 나열하고 (줄 번호와 제목) 아무것도
                             쓰지 않음
  --chapter-pattern=REGEX    REGEX(RE2 문법, 줄의 글자에 맞춤)가 줄 안에서
                             맞는 곳을 찾을 때에만 그 줄을 제목으로 봄
  --title=TEXT               전자책의 제목 (기본값: 파일 이름)
  --author=TEXT              전자책의 저자
</translation>
    </message>
</context>
</TS>
