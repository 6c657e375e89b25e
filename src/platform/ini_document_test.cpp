/*
 * Feeds short INI texts and edits to CIniDocument and compares both the values it returns and the
 * exact text it writes. Each test builds its own documents, so none depends on another. Several go
 * through Serialize and a second Parse, because a value can be right in memory while its written
 * form reads back differently. In the table tests SCOPED_TRACE adds the case name to a failure
 * message.
 */
#include "platform/ini_document.h"

#include <gtest/gtest.h>

TEST(CIniDocumentTest, ReadsEntriesIgnoringCaseAndBlanks)
{
    const CIniDocument doc = CIniDocument::Parse("; comment\r\n[System Settings]\r\n  Beeper On = 1 \r\n"
                                                 "cflags=4098.0\r\n\r\n[Other]\nkey=value with = sign\n");
    EXPECT_EQ(doc.Get("SYSTEM SETTINGS", "beeper on"), "1");
    EXPECT_EQ(doc.Get("system settings", "CFLAGS"), "4098.0");
    // Only the first '=' separates key and value; the second belongs to the value.
    EXPECT_EQ(doc.Get("other", "key"), "value with = sign");
    EXPECT_FALSE(doc.Get("other", "missing"));
    EXPECT_FALSE(doc.Get("missing", "key"));
    EXPECT_FALSE(doc.Get("System Settings", "; comment"));
}

TEST(CIniDocumentTest, FoldsWindows1252Letters)
{
    EXPECT_TRUE(CIniDocument::NamesEqual("\xE9t\xE9", "\xC9T\xC9"));      // été / ÉTÉ
    EXPECT_TRUE(CIniDocument::NamesEqual("\x9A\xFF", "\x8A\x9F"));         // šÿ / ŠŸ
    // 0xF7 minus 32 is 0xD7, so these two would compare equal if FoldCase made no exception.
    EXPECT_FALSE(CIniDocument::NamesEqual("\xF7", "\xD7"));                // ÷ and × are not letters
    EXPECT_FALSE(CIniDocument::NamesEqual("Tol Col", "Tol Col 1"));
}

TEST(CIniDocumentTest, KeepsUnknownLinesAndSpellingOnRewrite)
{
    CIniDocument doc = CIniDocument::Parse("; kept\n[Sec]\nKey=1\n# odd line\n\n[Next]\na=b\n");
    ASSERT_TRUE(doc.Set("SEC", "key", "2"));
    ASSERT_TRUE(doc.Set("sec", "New", "x"));
    // The changed entry keeps the spelling "Key" though it was set as "key", and the new one lands
    // ahead of the blank line that sets off the next section.
    EXPECT_EQ(doc.Serialize(), "; kept\n[Sec]\nKey=2\n# odd line\nNew=x\n\n[Next]\na=b\n");
}

TEST(CIniDocumentTest, AppendsNewSectionAfterABlankLine)
{
    // A new document has only its empty headerless section, so the first Set writes no blank line
    // and the second one does.
    CIniDocument doc;
    ASSERT_TRUE(doc.Set("A", "k", "1"));
    ASSERT_TRUE(doc.Set("B", "k", "2"));
    EXPECT_EQ(doc.Serialize(), "[A]\nk=1\n\n[B]\nk=2\n");
}

TEST(CIniDocumentTest, ValuesKeepTheirBytes)
{
    struct Case {
        const char* name;
        std::string value;
        std::string line;  // as written to the file
    };
    // The path shows backslashes staying single in a plain value, while the enclosing-quotes case
    // shows escapes once a value is quoted. Bytes from 0x80 up are no reason to quote.
    const Case cases[] = {
        {"plain path", "c:\\My Documents\\Kalvex\\", "k=c:\\My Documents\\Kalvex\\"},
        {"empty", "", "k="},
        {"surrounding blanks", "  padded ", "k=\"  padded \""},
        {"line break", "two\nlines", "k=\"two\\nlines\""},
        {"enclosing quotes", "\"q\"", "k=\"\\\"q\\\"\""},
        {"control byte", std::string("a\x01z"), "k=\"a\\x01z\""},
        {"high bytes", "25\xB0 \x80", "k=25\xB0 \x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIniDocument doc;
        ASSERT_TRUE(doc.Set("S", "k", c.value));
        EXPECT_EQ(doc.Serialize(), "[S]\n" + c.line + "\n");
        EXPECT_EQ(CIniDocument::Parse(doc.Serialize()).Get("S", "k"), c.value);
    }
}

TEST(CIniDocumentTest, QuotedHandWrittenValueKeepsOtherBackslashes)
{
    // The file text is k="c:\data\". Neither \d nor the backslash before the closing quote is an
    // escape, so both backslashes stay.
    const CIniDocument doc = CIniDocument::Parse("[S]\nk=\"c:\\data\\\"\n");
    EXPECT_EQ(doc.Get("S", "k"), "c:\\data\\");
}

TEST(CIniDocumentTest, RefusesNamesThatWouldBreakTheFile)
{
    struct Case {
        const char* name;
        std::string section, key;
    };
    const Case cases[] = {{"empty key", "S", ""},       {"equals in key", "S", "a=b"},
                          {"newline in key", "S", "a\nb"}, {"bracket in section", "S]x", "k"},
                          {"empty section", "", "k"},   {"key looks like header", "S", "[k"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIniDocument doc;
        EXPECT_FALSE(doc.Set(c.section, c.key, "v"));
        // The empty text proves that the refusal came before the section was created.
        EXPECT_EQ(doc.Serialize(), "");
    }
}

TEST(CIniDocumentTest, RemovesEntriesAndSections)
{
    CIniDocument doc = CIniDocument::Parse("[A]\nx=1\ny=2\n[B]\nz=3\n");
    EXPECT_TRUE(doc.Remove("a", "X"));
    EXPECT_FALSE(doc.Remove("a", "X"));
    EXPECT_TRUE(doc.RemoveSection("b"));
    EXPECT_FALSE(doc.RemoveSection("b"));
    EXPECT_EQ(doc.Serialize(), "[A]\ny=2\n");
}

TEST(CIniDocumentTest, RewriteKeepsTheText)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // The inputs cover line ends and marks that one rewrite could keep and the next one lose.
    // "[=[!" has no closing bracket and is read as an entry, so a mark left in front of it would
    // become part of its key.
    const Case cases[] = {
        {"CR CR LF loses no CR", "[S]\r\r\nk=1\r\r\n; note\r\r\r\n"},
        {"lone CR inside a line", "[S]\nk=a\rb\n"},
        {"CR LF", "[S]\r\nk=1\r\n"},
        {"no final line end", "[S]\nk=1"},
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n"},
        {"UTF-8 mark twice before an entry", "\xEF\xBB\xBF\xEF\xBB\xBF[=[!\n[S]\nk=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CIniDocument first = CIniDocument::Parse(c.text);
        const std::string once = first.Serialize();
        const std::string twice = CIniDocument::Parse(once).Serialize();
        // The second rewrite is compared with the first and not with the input, since the first
        // one may rightly differ: CR LF turns into LF, and a missing final line end is added.
        EXPECT_EQ(twice, once);
        EXPECT_EQ(CIniDocument::Parse(twice).Get("S", "k"), first.Get("S", "k"));
    }
    EXPECT_EQ(CIniDocument::Parse("; note\r\r\n").Serialize(), "; note\r\r\n");
    // A file joined from two marked ones still opens with its first section.
    EXPECT_EQ(CIniDocument::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n").Get("S", "k"), "1");
}

TEST(CIniDocumentTest, RemoveTakesEveryDuplicate)
{
    // The key appears in three spellings, "k", "K" and " k ", and in two sections that differ only
    // in case; the k in [B] must stay.
    CIniDocument doc = CIniDocument::Parse("[A]\nk=1\nK=2\nother=3\n[B]\nk=4\n[a]\n k =5\n");
    EXPECT_TRUE(doc.Remove("a", "k"));
    EXPECT_FALSE(doc.Get("A", "k"));
    EXPECT_FALSE(CIniDocument::Parse(doc.Serialize()).Get("A", "k"));
    // The last section has lost its only entry but keeps its header.
    EXPECT_EQ(doc.Serialize(), "[A]\nother=3\n[B]\nk=4\n[a]\n");
    EXPECT_FALSE(doc.Remove("a", "k"));
}
