// A small well-formedness check for the screen picture: enough XML to catch a broken
// document (unbalanced or crossed tags, bad attributes, raw '<' or '&' in text).
#include <cctype>
#include <vector>

#include "UiTestSupport.h"

namespace ash::test {

namespace {

// The cast keeps bytes above 127 in range: isalnum is undefined for negative values, which a
// signed char gives for UTF-8 letters.
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.'; }

// Expects i on the '&' and leaves it on the ';', so that the caller's own ++ goes on behind the
// entity; without a ';' i stays put. For "&amp;" at 3, the ';' is at 7 and the name is the three
// characters between.
bool EntityOk(const std::string& t, size_t& i) {
    const size_t semi = t.find(';', i);
    if (semi == std::string::npos) return false;
    const std::string e = t.substr(i + 1, semi - i - 1);
    static const std::vector<std::string> known{"amp", "lt", "gt", "quot", "apos"};
    bool ok = std::find(known.begin(), known.end(), e) != known.end() || (e.size() > 1 && e[0] == '#');
    i = semi;
    return ok;
}

}  // namespace

std::string XmlProblem(const std::string& t) {
    std::vector<std::string> open;
    size_t i = 0;
    int roots = 0;
    if (t.rfind("<?xml", 0) == 0) {
        i = t.find("?>");
        if (i == std::string::npos) return "unfinished XML declaration";
        i += 2;
    }
    // Each branch leaves i on the last character it used up, and the loop's ++i then steps past
    // it. The names of the elements still open are kept as a stack.
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '&') {
            if (!EntityOk(t, i)) return "bad entity at " + std::to_string(i);
            continue;
        }
        if (c != '<') {
            if (open.empty() && !std::isspace(static_cast<unsigned char>(c))) return "text outside the root at " + std::to_string(i);
            continue;
        }
        const bool closing = i + 1 < t.size() && t[i + 1] == '/';
        size_t j = i + (closing ? 2 : 1);
        const size_t n0 = j;
        while (j < t.size() && NameChar(t[j])) ++j;
        const std::string name = t.substr(n0, j - n0);
        // A '!' or '?' is no name character, so a comment, a doctype or a later processing
        // instruction ends here too.
        if (name.empty()) return "a tag without a name at " + std::to_string(i);
        if (closing) {
            // In "<a><b></a>" the last open name is b, so the crossed a is caught here.
            if (open.empty() || open.back() != name) return "</" + name + "> does not close the open tag";
            open.pop_back();
            while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
            if (j >= t.size() || t[j] != '>') return "bad closing tag " + name;
            i = j;
            continue;
        }
        // attributes: name="value"
        for (;;) {
            while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
            if (j >= t.size()) return "unfinished tag " + name;
            // Leaves j on '>' or on the '/' of "/>", which is how selfClosing is told below.
            if (t[j] == '>' || (t[j] == '/' && j + 1 < t.size() && t[j + 1] == '>')) break;
            const size_t a0 = j;
            while (j < t.size() && NameChar(t[j])) ++j;
            if (j == a0 || j >= t.size() || t[j] != '=') return "bad attribute in " + name;
            ++j;
            if (j >= t.size() || (t[j] != '"' && t[j] != '\'')) return "unquoted attribute in " + name;
            const char q = t[j++];
            for (; j < t.size() && t[j] != q; ++j) {
                if (t[j] == '<') return "'<' in an attribute of " + name;
                if (t[j] == '&' && !EntityOk(t, j)) return "bad entity in an attribute of " + name;
            }
            if (j >= t.size()) return "unfinished attribute in " + name;
            ++j;
        }
        const bool selfClosing = t[j] == '/';
        if (open.empty()) {
            // Counts each element that starts while none is open: "<a/><b/>" fails at b.
            if (++roots > 1) return "more than one root element";
        }
        if (!selfClosing) open.push_back(name);
        i = selfClosing ? j + 1 : j;
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    // Reached with no root for an empty text or one holding only a declaration.
    if (roots != 1) return "no root element";
    return {};
}

}  // namespace ash::test
