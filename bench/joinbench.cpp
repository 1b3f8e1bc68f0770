// quillmend-joinbench --corpus [FOLDER] [--half development|held-out|all] [--text NAME] [--wrap PART]
//                     [--no-dictionary] [--show WRAP] [--dump FOLDER]
// quillmend-joinbench STORY.txt [--no-dictionary] [--show VARIANT] [--shuffle SEED] [--widths 56,64]
//                     [--dump FOLDER]
// Wraps texts every way real novel files are wrapped, converts each with the rules and with the
// smart mode, in code page 949 and in UTF-8, and prints how many paragraphs come back exactly:
// for the corpus by text and wrap with the totals of each half, or for one story by wrap.
// --dump writes each run's smart results, so that two builds can be compared byte for byte.
#include "testkit/joinvariants.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "testkit/corpus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The smart mode's misses on the UTF-8 text: true paragraphs it did not give back, and
// paragraphs it made that are no true one.
void printMisses(const std::vector<std::string>& truth, const std::string& result)
{
    const std::vector<std::string> got = joinbench::paragraphs(result, "\r\n");
    for (const std::string& p : truth)
        if (std::find(got.begin(), got.end(), p) == got.end())
            std::printf("  missed: %s\n", p.c_str());
    for (const std::string& p : got)
        if (std::find(truth.begin(), truth.end(), p) == truth.end())
            std::printf("  wrong: %s\n", p.c_str());
}

const quill::Dictionary* loadDictionary(bool wanted)
{
    if (!wanted) {
        std::printf("No dictionary: the file's own words only\n");
        return nullptr;
    }
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    const auto start = std::chrono::steady_clock::now();
    if (korean && korean->load()) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("Korean dictionary loaded in %.2f s\n", s);
        return korean;
    }
    std::printf("Korean dictionary not installed: the file's own words only\n");
    return nullptr;
}

// Writes a run's smart results, read in each encoding, where two builds' results can be
// compared file by file.
void dump(const std::string& folder, std::string name, const corpus::Text& text,
          const std::optional<wrapgen::Wrap>& wrap, const quill::Dictionary* dictionary)
{
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    std::ofstream(folder + "/" + name + ".utf8.txt", std::ios::binary)
        << corpus::smartResult(text, wrap, dictionary, quill::Encoding::Utf8);
    try {
        const std::string cp949 = corpus::smartResult(text, wrap, dictionary, quill::Encoding::Cp949);
        std::ofstream(folder + "/" + name + ".cp949.txt", std::ios::binary) << cp949;
    } catch (const std::runtime_error&) {
        // A text found in the wild may hold characters code page 949 lacks: UTF-8 only.
    }
}

int corpusTable(int argc, char** argv)
{
    std::string folder = QUILLMEND_CORPUS;
    std::string half = "all";
    std::string textName;
    std::string wrapPart;
    std::string shown;  // the wrap whose misses are printed
    std::string dumpFolder;
    bool useDictionary = true;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-dictionary")
            useDictionary = false;
        else if (a == "--half" && i + 1 < argc)
            half = argv[++i];
        else if (a == "--text" && i + 1 < argc)
            textName = argv[++i];
        else if (a == "--wrap" && i + 1 < argc)
            wrapPart = argv[++i];
        else if (a == "--show" && i + 1 < argc)
            shown = argv[++i];
        else if (a == "--dump" && i + 1 < argc)
            dumpFolder = argv[++i];
        else if (!a.starts_with("--"))
            folder = a;
    }
    std::vector<corpus::Text> texts;
    for (corpus::Text& t : corpus::load(folder)) {
        const bool inHalf = half == "all" || half == corpus::halfName(t.half);
        if (inHalf && (textName.empty() || t.name == textName))
            texts.push_back(std::move(t));
    }
    std::vector<wrapgen::Wrap> wraps;
    for (const wrapgen::Wrap& w : corpus::standardWraps())
        if (w.name().find(wrapPart) != std::string::npos)
            wraps.push_back(w);
    const quill::Dictionary* dictionary = loadDictionary(useDictionary);
    std::vector<corpus::Run> runs;
    for (const corpus::Text& t : texts) {
        // "as found" filters the files wrapped in the wild to their own wrap.
        if (!t.found.empty() && std::string("as found").find(wrapPart) != std::string::npos) {
            runs.push_back(corpus::measure(t, std::nullopt, dictionary));
            if (!dumpFolder.empty())
                dump(dumpFolder, t.name + ".as-found", t, std::nullopt, dictionary);
        }
        for (const wrapgen::Wrap& w : wraps) {
            if (w.name() == shown) {
                std::printf("%s, %s:\n", t.name.c_str(), shown.c_str());
                printMisses(t.truth, corpus::smartResult(t, w, dictionary));
            }
            runs.push_back(corpus::measure(t, w, dictionary));
            if (!dumpFolder.empty())
                dump(dumpFolder, t.name + "." + w.name(), t, w, dictionary);
        }
    }
    std::printf("%zu texts, %zu wraps\n\n", texts.size(), wraps.size());
    corpus::printTable(std::cout, runs);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: quillmend-joinbench --corpus [FOLDER] [--half development|held-out|all] "
                     "[--text NAME] [--wrap PART] [--no-dictionary] [--show WRAP] [--dump FOLDER]\n"
                     "       quillmend-joinbench STORY.txt [--no-dictionary] [--show VARIANT] "
                     "[--shuffle SEED] [--widths 56,64] [--dump FOLDER]\n";
        return 2;
    }
    if (std::string(argv[1]) == "--corpus")
        return corpusTable(argc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<std::string> truth = joinbench::paragraphs(buffer.str());

    bool useDictionary = true;
    std::string shown;  // the variant whose misses are printed
    std::string dumpFolder;
    std::vector<std::size_t> widths;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-dictionary") {
            useDictionary = false;
        } else if (std::string(argv[i]) == "--show" && i + 1 < argc) {
            shown = argv[++i];
        } else if (std::string(argv[i]) == "--shuffle" && i + 1 < argc) {
            // The same story in another order: other cuts, the same words.
            std::mt19937 random(static_cast<unsigned>(std::stoul(argv[++i])));
            std::shuffle(truth.begin(), truth.end(), random);
        } else if (std::string(argv[i]) == "--dump" && i + 1 < argc) {
            dumpFolder = argv[++i];
        } else if (std::string(argv[i]) == "--widths" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string w; std::getline(list, w, ',');)
                widths.push_back(std::stoul(w));
        }
    }
    corpus::Text story;
    story.truth = truth;
    const quill::Dictionary* dictionary = useDictionary ? loadDictionary(true) : nullptr;

    std::printf("%zu paragraphs\n\n| wrap | rules cp949 | smart cp949 | rules UTF-8 | smart UTF-8 |\n"
                "|---|---|---|---|---|\n", truth.size());
    for (const joinbench::Variant& v : joinbench::allVariants(widths)) {
        if (v.name() == shown)
            printMisses(truth, corpus::smartResult(story, v.wrap(), dictionary));
        const corpus::Run r = corpus::measure(story, v.wrap(), dictionary);
        if (!dumpFolder.empty())
            dump(dumpFolder, v.name(), story, v.wrap(), dictionary);
        std::printf("| %s | %d | %d | %d | %d |\n", v.name().c_str(), r.cp949.rules, r.cp949.smart,
                    r.utf8.rules, r.utf8.smart);
    }
    return 0;
}
