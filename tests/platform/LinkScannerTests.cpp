#include "platform/foundation/LinkScanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using platform::LinkMatch;
using platform::LinkScanner;

namespace {

std::vector<std::string> linksIn(const std::string& text)
{
    std::vector<std::string> found;
    for (const LinkMatch& m : LinkScanner::scan(text))
        found.push_back(text.substr(m.byteStart, m.byteLength));
    return found;
}

using Links = std::vector<std::string>;

}

TEST(LinkScanner, FindsAddressesWithASchemeBareWebAddressesAndEmailAddresses)
{
    EXPECT_EQ(linksIn("read https://example.com/a/b?c=d#e now"), Links { "https://example.com/a/b?c=d#e" });
    EXPECT_EQ(linksIn("Visit www.example.com today"), Links { "www.example.com" });
    EXPECT_EQ(linksIn("see example.com/path?q=1 please"), Links { "example.com/path?q=1" });
    EXPECT_EQ(linksIn("write to user.name+tag@mail.example.co.uk soon"), Links { "user.name+tag@mail.example.co.uk" });
    EXPECT_EQ(linksIn("mailto:someone@example.org"), Links { "mailto:someone@example.org" });
    EXPECT_EQ(linksIn("instagram://user?username=foo"), Links { "instagram://user?username=foo" });
    EXPECT_EQ(linksIn("www.example.com:8080/x and HTTP://EXAMPLE.COM/ABC"), (Links { "www.example.com:8080/x", "HTTP://EXAMPLE.COM/ABC" }));
}

TEST(LinkScanner, FindsEveryLinkOfAPostInTextOrder)
{
    auto text = "Shot at example.com, prints on https://shop.example.net/p/1 or mail me@example.org!";
    EXPECT_EQ(linksIn(text), (Links { "example.com", "https://shop.example.net/p/1", "me@example.org" }));
}

TEST(LinkScanner, LeavesTrailingPunctuationOut)
{
    EXPECT_EQ(linksIn("See example.com/path?q=1."), Links { "example.com/path?q=1" });
    EXPECT_EQ(linksIn("Go to http://example.com/x!?"), Links { "http://example.com/x" });
    EXPECT_EQ(linksIn("mail user@example.com, thanks"), Links { "user@example.com" });
    EXPECT_EQ(linksIn("'www.example.com';"), Links { "www.example.com" });
    EXPECT_EQ(linksIn("\"http://quoted.com/x\""), Links { "http://quoted.com/x" });
    EXPECT_EQ(linksIn("example.com's page"), Links { "example.com" });
}

TEST(LinkScanner, KeepsBalancedParenthesesAndDropsAnUnopenedClosingOne)
{
    EXPECT_EQ(linksIn("https://en.wikipedia.org/wiki/Foo_(bar) is it"), Links { "https://en.wikipedia.org/wiki/Foo_(bar)" });
    EXPECT_EQ(linksIn("(see http://x.com/a)"), Links { "http://x.com/a" });
    EXPECT_EQ(linksIn("(see http://x.com/a_(b))."), Links { "http://x.com/a_(b)" });
    EXPECT_EQ(linksIn("(example.com)"), Links { "example.com" });
    EXPECT_EQ(linksIn("[http://x.com/list[1]]"), Links { "http://x.com/list[1]" });
}

TEST(LinkScanner, DoesNotMatchInsideWords)
{
    EXPECT_EQ(linksIn("abcexample.comfoo"), Links {});
    EXPECT_EQ(linksIn("#example.com @example.com _example.com"), Links {});
    EXPECT_EQ(linksIn("www.example.com\xC3\xA9t\xC3\xA9"), Links {});
    EXPECT_EQ(linksIn("user@example.com@other"), Links {});
}

TEST(LinkScanner, IgnoresWordsThatOnlyLookLikeAddresses)
{
    EXPECT_EQ(linksIn("file.txt v1.2.3 192.168.0.1 e.g. i.e. 3.14"), Links {});
    EXPECT_EQ(linksIn("the end.So what"), Links {});
    EXPECT_EQ(linksIn("http:// nothing https://"), Links {});
    EXPECT_EQ(linksIn("user@@example.com foo@bar a@b.c"), Links {});
    EXPECT_EQ(linksIn("www.example"), Links {});
}

TEST(LinkScanner, StopsAtCharactersNoAddressHolds)
{
    EXPECT_EQ(linksIn("example.com\xE2\x80\x94now"), Links { "example.com" }); // an em dash
    EXPECT_EQ(linksIn("<http://example.com/a>"), Links { "http://example.com/a" });
    EXPECT_EQ(linksIn("http://example.com/a b"), Links { "http://example.com/a" });
}

TEST(LinkScanner, CountsRangesInUtf16UnitsAfterAnyCharacters)
{
    // "é" is one unit, "😀" two, an invalid byte one.
    std::string text = "\xC3\xA9 \xF0\x9F\x98\x80 \xFF example.com";
    auto matches = LinkScanner::scan(text);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].byteStart, 10u);
    EXPECT_EQ(matches[0].utf16Start, 7u);
    EXPECT_EQ(matches[0].utf16Length, 11u);
    EXPECT_EQ(matches[0].kind, LinkMatch::Kind::Web);
}

TEST(LinkScanner, AcceptsAnyBytesAndKeepsMatchesInOrderWithinTheText)
{
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise)
        c = char(random() % 256);
    // Seed the noise with address material so that many attempts start.
    const char* pieces[] = { "http://", "www.", ".com", "@", "(", ")", " ", "mailto:", "%", ".", "example" };
    for (size_t i = 0; i < noise.size(); i += 61) {
        std::string piece = pieces[random() % std::size(pieces)];
        noise.replace(i, piece.size(), piece);
    }
    size_t lastEnd = 0;
    size_t count = 0;
    for (const LinkMatch& m : LinkScanner::scan(noise)) {
        ASSERT_GE(m.byteStart, lastEnd);
        ASSERT_LE(m.byteStart + m.byteLength, noise.size());
        ASSERT_GT(m.byteLength, 0u);
        lastEnd = m.byteStart + m.byteLength;
        ++count;
    }
    EXPECT_GT(count, 0u);
}

TEST(LinkScanner, HandlesPathologicalRunsOfAddressCharacters)
{
    std::string closers = "http://x.com/" + std::string(1 << 20, ')');
    EXPECT_EQ(linksIn(closers), Links { "http://x.com/" });
    std::string schemes;
    for (int i = 0; i < 100000; ++i)
        schemes += "http://";
    EXPECT_EQ(linksIn(schemes + "\xC3\xA9"), Links {});
    std::string dots;
    for (int i = 0; i < 500000; ++i)
        dots += "a.";
    EXPECT_EQ(linksIn(dots), Links {});
    EXPECT_EQ(linksIn(std::string("a\0b example.com", 15)), Links { "example.com" });
}

TEST(LinkScanner, KnowsTheTopLevelDomainsOfThePublicSuffixListInAnyLetterCaseAndScript)
{
    for (const char* known : { "com", "COM", "Com", "uk", "ninja", "NINJA", "xn--q9jyb4c", "みんな", "рф", "РФ", "ﻢﺻﺭ" /* presentation forms */ })
        EXPECT_TRUE(LinkScanner::isKnownTopLevelDomain(known)) << known;
    for (const char* unknown : { "txt", "zz", "notatld", "localhost", "", "co.uk", "1", "c-m", "com ", "\xFF", "です" })
        EXPECT_FALSE(LinkScanner::isKnownTopLevelDomain(unknown)) << unknown;
}

// The world's text ------------------------------------------------------------------------

TEST(LinkScanner, FindsInternationalHostNamesWhole)
{
    EXPECT_EQ(linksIn("Visit http://foobar.みんな/ and Google.Com"), (Links { "http://foobar.みんな/", "Google.Com" }));
    EXPECT_EQ(linksIn("Wahl: http://www.bürgerentscheid-krankenhäuser.de heute"), Links { "http://www.bürgerentscheid-krankenhäuser.de" });
    EXPECT_EQ(linksIn("сайт президент.рф, а"), Links { "президент.рф" });
    EXPECT_EQ(linksIn("زوروا http://ﻡﻮﻘﻋ.ﻭﺯﺍﺭﺓ-ﺍﻼﺘﺻﺍﻼﺗ.ﻢﺻﺭ/ الآن"), Links { "http://ﻡﻮﻘﻋ.ﻭﺯﺍﺭﺓ-ﺍﻼﺘﺻﺍﻼﺗ.ﻢﺻﺭ/" });
    EXPECT_EQ(linksIn("भारत.भारत देखें"), Links { "भारत.भारत" }) << "Devanagari, vowel signs included";
    EXPECT_EQ(linksIn("δοκιμή.ελ και"), Links { "δοκιμή.ελ" });
    EXPECT_EQ(linksIn("caféwww.example.com"), Links { "caféwww.example.com" }) << "one host name";
    EXPECT_EQ(linksIn("「例子.中国」"), Links { "例子.中国" });
}

TEST(LinkScanner, ReadsPathsInAnyScript)
{
    EXPECT_EQ(linksIn("http://twitter.com/Русские_слова ok"), Links { "http://twitter.com/Русские_слова" });
    EXPECT_EQ(linksIn("example.com/䨹"), Links { "example.com/䨹" });
    EXPECT_EQ(linksIn("menu: http://example.com/café."), Links { "http://example.com/café" });
    EXPECT_EQ(linksIn("https://en.wikipedia.org/wiki/1939–40_season is"), Links { "https://en.wikipedia.org/wiki/1939–40_season" }) << "an en dash";
    EXPECT_EQ(linksIn("http://example.com/שלום?א=1#ב"), Links { "http://example.com/שלום?א=1#ב" });
    EXPECT_EQ(linksIn("example.com/shop🔥🔥"), Links { "example.com/shop" }) << "emoji end a path";
    EXPECT_EQ(linksIn("¿example.com/a?…"), Links { "example.com/a" }) << "an ellipsis is trailing punctuation";
    EXPECT_EQ(linksIn("“http://example.com/a”"), Links { "http://example.com/a" }) << "curly quotes";
    EXPECT_EQ(linksIn("see example.com/x—it is new"), Links { "example.com/x" }) << "an em dash";
}

TEST(LinkScanner, FindsAddressesNextToTextWrittenWithoutSpaces)
{
    EXPECT_EQ(linksIn("example.com中国語"), Links { "example.com" });
    EXPECT_EQ(linksIn("これは日本語です。example.com/path"), Links { "example.com/path" });
    EXPECT_EQ(linksIn("詳しくはhttp://example.com/a、また"), Links { "http://example.com/a" });
    EXPECT_EQ(linksIn("詳しくはexample.comへ"), Links { "example.com" });
    EXPECT_EQ(linksIn("사이트www.example.kr에서"), Links { "www.example.kr" });
    EXPECT_EQ(linksIn("foobar.みんなです"), Links { "foobar.みんな" });
    EXPECT_EQ(linksIn("2016年example.com"), Links { "example.com" });
    EXPECT_EQ(linksIn("見てexample.comです。"), Links { "example.com" });
}

TEST(LinkScanner, FindsTopLevelDomainsOfThePublicSuffixListInAnyLetterCase)
{
    EXPECT_EQ(linksIn("www.example.ninja and shop.example.photography"), (Links { "www.example.ninja", "shop.example.photography" }));
    EXPECT_EQ(linksIn("Visit Google.Com or EXAMPLE.ORG"), (Links { "Google.Com", "EXAMPLE.ORG" }));
    EXPECT_EQ(linksIn("bbc.co.uk, example.pm"), (Links { "bbc.co.uk", "example.pm" }));
    EXPECT_EQ(linksIn("example.notatld localhost.localdomain"), Links {});
}

TEST(LinkScanner, RefusesMalformedHosts)
{
    EXPECT_EQ(linksIn("http://.example.com"), Links {});
    EXPECT_EQ(linksIn("http://example.com_"), Links {});
    EXPECT_EQ(linksIn("http://exa_mple.com/x and ex_ample.com"), Links {});
    EXPECT_EQ(linksIn("http://-example.com http://example-.com example-.com"), Links {});
    EXPECT_EQ(linksIn("http://example..com"), Links {});
    EXPECT_EQ(linksIn("http://example.com:x/"), Links {});
    EXPECT_EQ(linksIn("http://[::1]:8080/a http://[::1"), Links { "http://[::1]:8080/a" });
    EXPECT_EQ(linksIn("Go to http://example."), Links { "http://example" }) << "a sentence's full stop";
}

TEST(LinkScanner, TrimsToTheAddressAWriterMeant)
{
    EXPECT_EQ(linksIn("example.com.Then more"), Links { "example.com" });
    EXPECT_EQ(linksIn("Go to www.example.co.uk.Now"), Links { "www.example.co.uk" });
    EXPECT_EQ(linksIn("http://foo.com/blah_blah_\"doublequoted\""), Links { "http://foo.com/blah_blah_\"doublequoted\"" });
    EXPECT_EQ(linksIn("He wrote \"http://foo.com/say_\"hi\"\"."), Links { "http://foo.com/say_\"hi\"" });
    EXPECT_EQ(linksIn("user:pass@example.com"), Links {});
    EXPECT_EQ(linksIn("http://user:pass@example.com/x"), Links { "http://user:pass@example.com/x" });
    EXPECT_EQ(linksIn("example.com:8080/path and example.com:443"), (Links { "example.com:8080/path", "example.com:443" }));
    EXPECT_EQ(linksIn("Website:example.com"), Links { "example.com" });
}

TEST(LinkScanner, CountsRangesOfInternationalLinksInUtf16Units)
{
    // "😀 " is three units; in the link, "みんな" three and "𠀋" two.
    std::string text = "😀 http://ex.みんな/𠀋";
    auto matches = LinkScanner::scan(text);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].byteStart, 5u);
    EXPECT_EQ(matches[0].utf16Start, 3u);
    EXPECT_EQ(matches[0].utf16Length, 10u + 3u + 1u + 2u);
    EXPECT_EQ(matches[0].byteLength, text.size() - 5);
}
