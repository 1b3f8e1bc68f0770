// Reading an EPUB back in tests: its entries in archive order, and the text of its chapters.
#pragma once

#include <zip.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string data;
    bool stored = false;
    std::int64_t mtime = 0;  // as the archive's MS-DOS date gives it, in local time
};

// Opens the archive from memory with libzip's consistency checks on. A failed open is reported as
// a test failure and gives an empty list, since EXPECT doesn't leave the function.
inline std::vector<ZipEntry> readZip(std::string_view bytes)
{
    std::vector<ZipEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from it directly, so the bytes must
    // stay valid until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    EXPECT_NE(zip, nullptr) << zip_error_strerror(&error);
    if (!zip) {
        // A successful open takes over the source and closing the archive frees it. After a failed
        // open it is still ours to free.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        ZipEntry e;
        e.name = st.name;
        e.stored = st.comp_method == ZIP_CM_STORE;
        e.mtime = std::int64_t(st.mtime);
        e.data.resize(st.size);
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        EXPECT_NE(file, nullptr) << e.name;
        if (file) {
            // The whole entry is read in one call, so a short read or an error shows up as a size
            // mismatch.
            EXPECT_EQ(zip_fread(file, e.data.data(), st.size), zip_int64_t(st.size)) << e.name;
            zip_fclose(file);
        }
        entries.push_back(std::move(e));
    }
    zip_close(zip);
    zip_error_fini(&error);
    return entries;
}

// The entries' contents by name.
inline std::map<std::string, std::string> entriesOf(std::string_view bytes)
{
    // When two entries have the same name, the later one wins.
    std::map<std::string, std::string> byName;
    for (ZipEntry& e : readZip(bytes))
        byName[e.name] = std::move(e.data);
    return byName;
}

inline std::string unescaped(std::string_view s)
{
    // One pass, so nothing is unescaped twice: "&amp;lt;" gives "&lt;". The index moves to the
    // entity's last character and the loop steps past it.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            for (const auto& [entity, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}}) {
                if (s.substr(i, std::string_view(entity).size()) == entity) {
                    out += c;
                    i += std::string_view(entity).size() - 1;
                    break;
                }
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

// A chapter as a reader sees it: its heading (empty for the text before the first one) and
// paragraphs, scene breaks included, across the XHTML files it was cut into.
struct BookChapter {
    std::string heading;
    std::vector<std::string> paragraphs;
};

inline std::vector<BookChapter> chaptersOf(const std::vector<ZipEntry>& entries)
{
    // Entries must come in reading order. A file with an <h2> starts a chapter, and one without
    // continues the chapter before it.
    std::vector<BookChapter> chapters;
    bool first = true;
    for (const ZipEntry& e : entries) {
        // A prefix test: rfind from position 0 can match only at the start.
        if (e.name.rfind("OEBPS/text/", 0) != 0)
            continue;
        const std::string& x = e.data;
        std::size_t at = x.find("<body>");
        const std::size_t h2 = x.find("<h2>", at);
        if (h2 != std::string::npos) {
            const std::size_t end = x.find("</h2>", h2);
            // The 4 is the length of "<h2>". With h2 at 10 and its end tag at 17, the heading is
            // the 3 bytes from 14.
            chapters.push_back({unescaped(std::string_view(x).substr(h2 + 4, end - h2 - 4)), {}});
        } else if (first) {
            chapters.push_back({});
        }
        // The first text file has added a chapter either way, so back() below always has one to
        // refer to.
        first = false;
        while ((at = x.find("<p", at)) != std::string::npos) {
            // The tag's own end is looked up, so a <p> with attributes is read like a plain one.
            const std::size_t open = x.find('>', at) + 1;
            const std::size_t close = x.find("</p>", open);
            chapters.back().paragraphs.push_back(unescaped(std::string_view(x).substr(open, close - open)));
            at = close;
        }
    }
    return chapters;
}

}  // namespace testsupport
