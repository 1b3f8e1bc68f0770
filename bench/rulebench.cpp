// quillmend-rulebench STORY.txt [--no-dictionary] [--widths 56,64] [--shuffle SEED]: wraps a
// one-paragraph-per-line UTF-8 story every way joinbench does, runs the cut-aware mode on
// each in both encodings, and counts for every rule how often its decisions were right: a
// paragraph break where a paragraph ended, a blank where the text had one, nothing where a
// cut split a word. Figures only.
// quillmend-rulebench --corpus [--no-dictionary]: the same count on the joining corpus, every
// text wrapped every standard way, by half: the confidences in the rule table are the
// development half's shares (smart_confidence_tests holds them to it), the held-out half's
// say how well they carry over.
#include "testkit/joinvariants.h"
#include "testkit/rulemeasure.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "convert/textconvert.h"
#include "text/loadrules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

struct Tally {
    std::array<std::size_t, std::size_t(quill::RuleId::Count)> right{};
    std::array<std::size_t, std::size_t(quill::RuleId::Count)> wrong{};
};

// What each break of the wrapped file should be, in file order: Paragraph at the end of a
// paragraph, else Space where the paragraph has a blank between the two lines' texts and
// Glue where it has none.
std::vector<quill::Join> truthOf(const std::vector<std::string>& cp949, const joinbench::Variant& v)
{
    std::vector<quill::Join> truth;
    for (const std::string& p : cp949) {
        const std::string wrapped = joinbench::wrap({p}, v);
        std::vector<std::string> lines;
        std::string eol = v.crlf ? "\r\n" : "\n";
        for (std::size_t at = 0, end; (end = wrapped.find(eol, at)) != std::string::npos; at = end + eol.size())
            lines.push_back(wrapped.substr(at, end - at));
        // Where each line's text sits in the paragraph as wrapped (indent included).
        const std::string text = wrapgen::toCp949(wrapgen::indentOf(v.wrap(), wrapgen::toUtf8(p))) + p;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            std::string core = l;
            while (!core.empty() && core.back() == ' ')
                core.pop_back();
            const std::size_t found = text.find(core, pos);
            pos = found == std::string::npos ? pos : found + core.size();
            if (i + 1 == lines.size()) {
                truth.push_back(quill::Join::Paragraph);
                break;
            }
            std::size_t next = pos;
            bool blank = false;
            while (next < text.size() && text[next] == ' ') {
                blank = true;
                ++next;
            }
            const bool kept = l.size() > core.size() || lines[i + 1].starts_with(' ');
            // A word wrap joins with a blank; a cut that kept the blank needs nothing added.
            truth.push_back(v.style == joinbench::Style::Words || v.style == joinbench::Style::WordsTrailing
                                ? quill::Join::Space
                                : blank && !kept ? quill::Join::Space
                                                 : quill::Join::Glue);
        }
    }
    return truth;
}

// The corpus' shares by half beside the table's confidences.
int corpusTable(const quill::Dictionary* dictionary)
{
    const std::vector<corpus::Text> texts = corpus::load(QUILLMEND_CORPUS);
    const corpus::RuleTally dev =
        corpus::measureRules(texts, corpus::Half::Development, corpus::standardWraps(), dictionary);
    const corpus::RuleTally held = corpus::measureRules(texts, corpus::Half::HeldOut, corpus::standardWraps(), dictionary);
    std::printf("| rule | development: decisions | share right | held-out: decisions | share right | table's confidence |\n"
                "|---|---|---|---|---|---|\n");
    const auto share = [](const corpus::RuleTally& t, quill::RuleId id) {
        char s[16] = "-";
        if (t.decisions(id))
            std::snprintf(s, sizeof s, "%.3f", t.shareRight(id));
        return std::string(s);
    };
    for (std::size_t i = 0; i < std::size_t(quill::RuleId::Count); ++i) {
        const quill::RuleId id = quill::RuleId(i);
        const quill::RuleInfo& r = quill::ruleInfo(id);
        std::printf("| %s | %zu | %s | %zu | %s | %.2f |\n", std::string(r.name).c_str(), dev.decisions(id),
                    share(dev, id).c_str(), held.decisions(id), share(held, id).c_str(), r.confidence);
    }
    std::printf("\nruns counted: %zu development, %zu held-out; left out as misaligned: %zu, %zu\n", dev.runs,
                held.runs, dev.misaligned, held.misaligned);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillmend-rulebench STORY.txt [--no-dictionary] [--widths 56,64] [--shuffle SEED]\n"
                             "       quillmend-rulebench --corpus [--no-dictionary]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--corpus") {
        const bool none = argc > 2 && std::string(argv[2]) == "--no-dictionary";
        const quill::HunspellDictionary* korean = none ? nullptr : quill::HunspellDictionary::korean();
        return corpusTable(korean && korean->load() ? korean : nullptr);
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<std::string> truth = joinbench::paragraphs(buffer.str());
    bool useDictionary = true;
    std::vector<std::size_t> widths;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-dictionary") {
            useDictionary = false;
        } else if (a == "--widths" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string w; std::getline(list, w, ',');)
                widths.push_back(std::stoul(w));
        } else if (a == "--shuffle" && i + 1 < argc) {
            std::mt19937 random(static_cast<unsigned>(std::stoul(argv[++i])));
            std::shuffle(truth.begin(), truth.end(), random);
        }
    }
    std::vector<std::string> cp949;
    for (const std::string& p : truth)
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    const quill::HunspellDictionary* korean = useDictionary ? quill::HunspellDictionary::korean() : nullptr;
    const quill::Dictionary* dictionary = korean && korean->load() ? korean : nullptr;

    Tally tally;
    std::size_t misaligned = 0;
    for (const joinbench::Variant& v : joinbench::allVariants(widths)) {
        if (!v.crlf)
            continue;  // the pane has CR LF either way
        const std::vector<quill::Join> want = truthOf(cp949, v);
        const std::string file = joinbench::wrap(cp949, v);
        for (quill::Encoding e : {quill::Encoding::Cp949, quill::Encoding::Utf8}) {
            const std::string pane = e == quill::Encoding::Cp949
                                         ? text::applyLoadRules(file)
                                         : text::applyLoadRulesUtf8(joinbench::recode(file, "CP949", "UTF-8"));
            const std::vector<quill::BreakDecision> got = corpus::decisionsOf(pane, e, dictionary);
            if (got.empty())
                continue;  // the rules kept the file
            if (got.size() + 1 != want.size()) {
                ++misaligned;
                continue;
            }
            for (std::size_t i = 0; i < got.size(); ++i)
                ++(got[i].join == want[i] ? tally.right : tally.wrong)[std::size_t(got[i].rule)];
        }
    }
    std::printf("| rule | right | wrong | share right | table's confidence |\n|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < std::size_t(quill::RuleId::Count); ++i) {
        const std::size_t n = tally.right[i] + tally.wrong[i];
        const quill::RuleInfo& r = quill::ruleInfo(quill::RuleId(i));
        if (n == 0)
            std::printf("| %s | 0 | 0 | - | %.2f |\n", std::string(r.name).c_str(), r.confidence);
        else
            std::printf("| %s | %zu | %zu | %.3f | %.2f |\n", std::string(r.name).c_str(), tally.right[i],
                        tally.wrong[i], double(tally.right[i]) / double(n), r.confidence);
    }
    if (misaligned)
        std::printf("\n%zu runs left out: their breaks did not line up with the story's lines\n", misaligned);
    return 0;
}
