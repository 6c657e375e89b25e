// Help topics: the index "Index.csv" (an "Array,n" line sizing the topic table, then
// "title,number,file" lines) and rich-text topic files, all inside the installed help
// folder; a topic file outside it is never read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct HelpIndex {
    struct Topic {
        std::string title;
        int number = 0;
    };
    std::vector<std::string> files; ///< by topic number; empty: none
    std::vector<Topic> topics;      ///< in file order, also those beyond the table
};

/// The help folder of the installation: "help" beside the program.
[[nodiscard]] std::string HelpFolder();
[[nodiscard]] HelpIndex ParseHelpIndex(std::string_view text);
/// The topic file's full path inside the folder; empty for an absolute name, a name
/// leaving the folder ("..") or one that resolves outside it through links.
[[nodiscard]] std::string ResolveHelpTopic(const std::string& folder, const std::string& file);
/// The text of a rich-text document: control words dropped, paragraphs as line ends,
/// escaped characters kept, destinations such as font tables left out.
[[nodiscard]] std::string RichTextToPlain(std::string_view rtf);
