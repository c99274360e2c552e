/*
 * Runs XmlFile against real files on disk, with MSXML as the yardstick for the bytes it writes. A
 * typical test writes a sample, loads it, edits it through child lookups, saves, and then reads
 * the result through a second XmlFile or as raw bytes, so that it sees the disk and not the first
 * object's memory. A null parent stands for the document element. Load has to come before lookups
 * and edits and answers 0 or -1, while a Save that cannot finish throws ComError.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <string>
#include <thread>

#include "shared/win/XmlFile.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// The bytes are UTF-8: C3 A9 is U+00E9 and E6 BB 91 is U+6ED1, which the reading test expects as
// one wide character each. Tests also rely on the two Leaf elements, the two spellings of an empty
// element and the value 42.
const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Config>\n"
    "  <!-- a comment before the first element -->\n"
    "  <Number>42</Number>\n"
    "  <Empty></Empty>\n"
    "  <Short/>\n"
    "  <Group>\n"
    "    <Leaf>inner</Leaf>\n"
    "    <Leaf>second</Leaf>\n"
    "  </Group>\n"
    "  <Text>caf\xc3\xa9 \xe6\xbb\x91</Text>\n"
    "</Config>\n";

// COM is opened and closed around each test body. XmlFile and XmlNode objects are locals of the
// body, so they let go of their COM pointers before TearDown calls CoUninitialize; as fixture
// members they would outlive it. The folder is a member and goes last, after the files in it are
// closed.
class XmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }

  std::wstring WriteSample(const std::string& bytes = kSample) {
    std::wstring path = m_Folder.File(L"sample.xml");
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }

  TempFolder m_Folder;
};

TEST_F(XmlFileTest, LoadsAndReadsTextsOfTheDocumentElementsChildren) {
  XmlFile file(WriteSample().c_str());
  ASSERT_EQ(file.Load(), 0);
  ASSERT_TRUE(file.HasRoot());
  EXPECT_EQ(file.GetChildText(nullptr, L"Number"), L"42");
  EXPECT_EQ(file.GetChildText(nullptr, L"Text"), L"caf\u00e9 \u6ed1");
  // Empty elements read as empty text, absent ones as no text at all.
  EXPECT_EQ(file.GetChildText(nullptr, L"Empty"), L"");
  EXPECT_EQ(file.GetChildText(nullptr, L"Short"), L"");
  EXPECT_EQ(file.GetChildText(nullptr, L"Missing"), std::nullopt);
  // Lookups without parent start at the document element, not the document.
  EXPECT_FALSE(file.FindChild(nullptr, L"Config"));
  // Only children are searched, not deeper descendants.
  EXPECT_FALSE(file.FindChild(nullptr, L"Leaf"));
  XmlNode group = file.FindChild(nullptr, L"Group");
  // This has to stop the test: a null group passed as parent would mean the document element, and
  // the next lookup would search the wrong place.
  ASSERT_TRUE(group);
  EXPECT_EQ(file.GetChildText(group.Get(), L"Leaf"), L"inner");  // the first of two
}

TEST_F(XmlFileTest, NamesAreComparedNeverEvaluated) {
  XmlFile file(WriteSample().c_str());
  ASSERT_EQ(file.Load(), 0);
  // Each of these selects something when used as an expression.
  for (const wchar_t* name : {L"*", L"Group/Leaf", L"//Leaf", L"node()", L"Number[1]", L".", L"", L"a b"}) {
    EXPECT_FALSE(file.FindChild(nullptr, name)) << name;
    EXPECT_EQ(file.GetChildText(nullptr, name), std::nullopt) << name;
  }
  // Written out instead of EXPECT_THROW because the error's result code is checked as well.
  try {
    file.CreateChild(nullptr, L"Group/Leaf");
    FAIL() << "an invalid name was created";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Result(), E_INVALIDARG);
  }
  // No child can have this name, so setting its text means creating the element, and the name is
  // refused there too.
  EXPECT_THROW(file.SetChildText(nullptr, L"bad name", L"x"), ComError);
}

TEST_F(XmlFileTest, SetChildTextReplacesContentAndNeverDuplicates) {
  std::wstring path = WriteSample();
  {
    XmlFile file(path.c_str());
    ASSERT_EQ(file.Load(), 0);
    // An element with child elements keeps only the new text.
    EXPECT_EQ(file.SetChildText(nullptr, L"Group", L"flat"), S_OK);
    EXPECT_EQ(file.SetChildText(nullptr, L"Added", L"one"), S_OK);
    // The second call has to find the element the first one made; the count after reloading proves
    // that there is still one.
    EXPECT_EQ(file.SetChildText(nullptr, L"Added", L"two"), S_OK);
    XmlNode group = file.FindChild(nullptr, L"Group");
    ASSERT_TRUE(group);
    EXPECT_TRUE(file.ChildElements(group.Get(), 100).empty());
    EXPECT_EQ(file.Save(), S_OK);
  }
  XmlFile again(path.c_str());
  ASSERT_EQ(again.Load(), 0);
  EXPECT_EQ(again.GetChildText(nullptr, L"Group"), L"flat");
  EXPECT_EQ(again.GetChildText(nullptr, L"Added"), L"two");
  // Each comparison adds 0 or 1, so the sum is the number of elements called Added.
  size_t added = 0;
  for (const XmlNode& child : again.ChildElements(nullptr, 100)) added += XmlFile::NodeName(child.Get()) == L"Added";
  EXPECT_EQ(added, 1u);
}

TEST_F(XmlFileTest, SaveRoundTripsTextsAndLeavesNoTemporaryFile) {
  std::wstring path = WriteSample();
  // Holds the characters that XML markup uses, both quotes, and U+1F58A, which takes two UTF-16
  // units (D83D DD8A) and must come back as that pair.
  const std::wstring tricky = L"<&>\"' \u00e9\u6ed1 \U0001F58A";
  {
    XmlFile file(path.c_str());
    ASSERT_EQ(file.Load(), 0);
    XmlNode child = file.CreateChild(nullptr, L"New");
    ASSERT_TRUE(child);
    file.SetChildText(child.Get(), L"Deep", tricky.c_str());
    EXPECT_EQ(file.Save(), S_OK);
  }
  EXPECT_FALSE(FileExists(path + L".tmp"));
  XmlFile again(path.c_str());
  ASSERT_EQ(again.Load(), 0);
  XmlNode child = again.FindChild(nullptr, L"New");
  ASSERT_TRUE(child);
  EXPECT_EQ(again.GetChildText(child.Get(), L"Deep"), tricky);
  EXPECT_EQ(again.GetChildText(nullptr, L"Number"), L"42");
}

// Stored files and Lantrel read the bytes as MSXML writes them to a file:
// declaration, encoding and layout stay as they were.
TEST_F(XmlFileTest, SaveWritesTheBytesMsxmlWritesToAFile) {
  const CLSID domDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
  // Saves through MSXML alone to get the expected bytes. With a source path it loads that file;
  // with an empty one it builds a document holding just a Config element. A failed ASSERT in here
  // leaves the lambda, not the test.
  const auto msxmlSave = [&](const std::wstring& source, const std::wstring& target) {
    Microsoft::WRL::ComPtr<IXMLDOMDocument> document;
    ASSERT_EQ(CoCreateInstance(domDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(document.GetAddressOf())),
              S_OK);
    // With asynchronous loading, load could return before the document is parsed, and save would
    // run too early.
    document->put_async(VARIANT_FALSE);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_BSTR;
    path.bstrVal = SysAllocString(source.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (!source.empty()) {
      // MSXML answers S_FALSE when the file does not parse, so comparing with S_OK also covers
      // that case.
      ASSERT_EQ(document->load(path, &loaded), S_OK);
    } else {
      Microsoft::WRL::ComPtr<IXMLDOMElement> root;
      BSTR name = SysAllocString(L"Config");
      ASSERT_EQ(document->createElement(name, &root), S_OK);
      SysFreeString(name);
      Microsoft::WRL::ComPtr<IXMLDOMNode> appended;
      ASSERT_EQ(document->appendChild(root.Get(), &appended), S_OK);
    }
    // Frees the source string before the same VARIANT takes the target path.
    VariantClear(&path);
    path.vt = VT_BSTR;
    path.bstrVal = SysAllocString(target.c_str());
    EXPECT_EQ(document->save(path), S_OK);
    VariantClear(&path);
  };

  // A file as shipped, and a document started from nothing.
  const std::wstring sample = WriteSample();
  // MSXML has to read the sample first, because the Save below replaces that file.
  msxmlSave(sample, m_Folder.File(L"msxml-loaded.xml"));
  XmlFile loaded(sample.c_str());
  ASSERT_EQ(loaded.Load(), 0);
  EXPECT_EQ(loaded.Save(), S_OK);
  EXPECT_EQ(ReadFileBytes(sample), ReadFileBytes(m_Folder.File(L"msxml-loaded.xml")));

  msxmlSave(L"", m_Folder.File(L"msxml-fresh.xml"));
  const std::wstring fresh = m_Folder.File(L"fresh.xml");
  XmlFile started(fresh.c_str());
  // The file does not exist yet, so Load fails, and CreateRoot may then start a document.
  ASSERT_EQ(started.Load(), -1);
  ASSERT_TRUE(started.CreateRoot(L"Config"));
  EXPECT_EQ(started.Save(), S_OK);
  EXPECT_EQ(ReadFileBytes(fresh), ReadFileBytes(m_Folder.File(L"msxml-fresh.xml")));
}

TEST_F(XmlFileTest, TextsKeepOnlyCharactersXmlCanHoldSoTheFileLoadsAgain) {
  const std::wstring path = WriteSample();
  struct Case {
    const wchar_t* Name;
    std::wstring Text;
    std::wstring Saved;
  };
  // The first three lose their middle unit, so three units become the two of "ab". A surrogate
  // without its partner is replaced by U+FFFD instead, and the text keeps its three units.
  const Case cases[] = {
      {L"NonCharacterFFFF", std::wstring(L"a") + L'\xFFFF' + L"b", L"ab"},
      {L"NonCharacterFFFE", std::wstring(L"a") + L'\xFFFE' + L"b", L"ab"},
      {L"Control", std::wstring(L"a") + L'\x0001' + L"b", L"ab"},
      {L"LoneSurrogate", std::wstring(L"a") + L'\xD800' + L"b", L"a\uFFFDb"},
  };
  {
    XmlFile file(path.c_str());
    ASSERT_EQ(file.Load(), 0);
    // All the texts go into one file, so a single bad character left in it would make the later
    // Load fail for every case.
    for (const Case& c : cases) file.SetChildText(nullptr, c.Name, c.Text.c_str());
    EXPECT_EQ(file.Save(), S_OK);
  }
  XmlFile again(path.c_str());
  ASSERT_EQ(again.Load(), 0);
  for (const Case& c : cases) EXPECT_EQ(again.GetChildText(nullptr, c.Name), c.Saved) << c.Name;
  EXPECT_EQ(again.GetChildText(nullptr, L"Number"), L"42");
}

TEST_F(XmlFileTest, SaveWaitsOutAReaderHoldingTheFileForAMoment) {
  std::wstring path = WriteSample();
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  file.SetChildText(nullptr, L"Number", L"43");
  // A reader that shares neither writing nor deleting, let go after 150 ms.
  HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Save runs on this thread, so another one has to close the handle. Until then the sharing mode
  // blocks a replacement, and Save passes only if it keeps trying for longer than the delay.
  std::thread release([reader] {
    Sleep(150);
    CloseHandle(reader);
  });
  EXPECT_EQ(file.Save(), S_OK);
  release.join();
  XmlFile again(path.c_str());
  ASSERT_EQ(again.Load(), 0);
  EXPECT_EQ(again.GetChildText(nullptr, L"Number"), L"43");
  EXPECT_FALSE(FileExists(path + L".tmp"));
}

TEST_F(XmlFileTest, FailedLoadsReturnMinusOneAndLeaveTheFileAlone) {
  struct Case {
    const char* Label;
    std::string Bytes;  // empty: no file
  };
  // The truncated case keeps 60 bytes: 39 for the declaration line, 9 for the Config line and 12
  // of the comment line, so the text breaks off inside a comment that never closes.
  const Case cases[] = {
      {"missing file", ""},
      {"not well-formed", "<Config><Open></Config>"},
      {"truncated", std::string(kSample).substr(0, 60)},
      {"two document elements", "<A/><B/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    std::wstring path = m_Folder.File(L"broken.xml");
    // The cases share one path; without this, a case that wants no file could find the one written
    // before it.
    DeleteFileW(path.c_str());
    if (!c.Bytes.empty()) {
      ASSERT_TRUE(WriteFileBytes(path, c.Bytes));
    }
    XmlFile file(path.c_str());
    EXPECT_EQ(file.Load(), -1);
    EXPECT_FALSE(file.HasRoot());
    // After a failed load, lookups answer with nothing instead of throwing.
    EXPECT_FALSE(file.FindChild(nullptr, L"Open"));
    EXPECT_EQ(file.GetChildText(nullptr, L"Number"), std::nullopt);
    if (!c.Bytes.empty()) {
      EXPECT_EQ(ReadFileBytes(path), c.Bytes);
    }
  }
}

TEST_F(XmlFileTest, ElementsCreatedWithoutDocumentElementAreNeverSaved) {
  std::wstring path = m_Folder.File(L"absent.xml");
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), -1);
  // With no document element to hang it on, the element is still created and returned, but it
  // belongs to no tree that gets saved.
  XmlNode orphan = file.CreateChild(nullptr, L"Orphan");
  EXPECT_TRUE(orphan);
  file.SetChildText(nullptr, L"AlsoOrphan", L"x");
  file.Save();
  // A missing file reads as empty text, so this holds whether or not Save wrote a file.
  EXPECT_EQ(ReadFileBytes(path).find("Orphan"), std::string::npos);
}

TEST_F(XmlFileTest, CreateRootStartsADocumentOnlyWhenThereIsNone) {
  std::wstring path = m_Folder.File(L"fresh.xml");
  {
    XmlFile file(path.c_str());
    ASSERT_EQ(file.Load(), -1);
    EXPECT_TRUE(file.CreateRoot(L"Config"));
    // XML allows one document element, so a second root is refused, whether the first was created
    // here or loaded from disk as below.
    EXPECT_FALSE(file.CreateRoot(L"Other"));
    file.SetChildText(nullptr, L"Value", L"7");
    EXPECT_EQ(file.Save(), S_OK);
  }
  XmlFile again(path.c_str());
  ASSERT_EQ(again.Load(), 0);
  EXPECT_EQ(again.GetChildText(nullptr, L"Value"), L"7");
  EXPECT_FALSE(again.CreateRoot(L"Config"));
}

TEST_F(XmlFileTest, SaveFailureRaisesAndKeepsNothingBehind) {
  std::wstring path = WriteSample();
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  // A target held open without sharing cannot be replaced: the save raises
  // and the old file stays complete.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  file.SetChildText(nullptr, L"Number", L"43");
  EXPECT_THROW(file.Save(), ComError);
  CloseHandle(held);
  // Readable only now: while the handle was open without sharing, ReadFileBytes could not have
  // opened the file.
  EXPECT_EQ(ReadFileBytes(path), kSample);
  EXPECT_FALSE(FileExists(path + L".tmp"));

  // The folder in this path does not exist. The document can be started in memory, and the failure
  // shows up only in Save.
  XmlFile nowhere(m_Folder.File(L"no-such-folder\\x.xml").c_str());
  EXPECT_EQ(nowhere.Load(), -1);
  EXPECT_TRUE(nowhere.CreateRoot(L"Config"));
  EXPECT_THROW(nowhere.Save(), ComError);
}

TEST_F(XmlFileTest, PathsTooLongAreRefused) {
  // The file name alone has kMaxPathUnits letters, so folder and extension push the path over the
  // limit whatever its value.
  std::wstring path = m_Folder.Path() + L"\\" + std::wstring(XmlFile::kMaxPathUnits, L'a') + L".xml";
  XmlFile file(path.c_str());
  EXPECT_EQ(file.Load(), -1);
  EXPECT_STREQ(file.Path(), L"");
  EXPECT_THROW(file.Save(), ComError);
}

TEST_F(XmlFileTest, ChildElementsSkipsOtherNodesAndKeepsItsLimit) {
  std::wstring path = WriteSample(
      "<Config><List>text<A/><!-- note --><B>b</B><?pi x?><C/></List></Config>");
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  XmlNode list = file.FindChild(nullptr, L"List");
  ASSERT_TRUE(list);
  // List has six child nodes: a text, a comment, a processing instruction and the elements A, B
  // and C. Only the elements count, also towards the limit.
  std::vector<XmlNode> all = file.ChildElements(list.Get(), 100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(XmlFile::NodeName(all[0].Get()), L"A");
  EXPECT_EQ(XmlFile::NodeName(all[2].Get()), L"C");
  EXPECT_EQ(file.ChildElements(list.Get(), 2).size(), 2u);

  // Replacing keeps the position; removing drops exactly that element.
  XmlNode renamed = file.ReplaceWithNewElement(list.Get(), all[1].Get(), L"Renamed");
  // The list goes from A, B, C to A, Renamed, C and then to Renamed, C. The new element starts
  // empty and does not take over the text "b".
  file.RemoveChild(list.Get(), all[0].Get());
  std::vector<XmlNode> after = file.ChildElements(list.Get(), 100);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(XmlFile::NodeName(after[0].Get()), L"Renamed");
  EXPECT_EQ(XmlFile::NodeText(after[0].Get()), L"");
  EXPECT_EQ(XmlFile::NodeName(after[1].Get()), L"C");
}

TEST_F(XmlFileTest, ReleaseDropsTheDocument) {
  XmlFile file(WriteSample().c_str());
  ASSERT_EQ(file.Load(), 0);
  file.Release();
  EXPECT_FALSE(file.HasRoot());
  EXPECT_FALSE(file.FindChild(nullptr, L"Number"));
  EXPECT_THROW(file.Save(), ComError);
  // Differs from the state after a failed Load, where CreateChild still returns an unattached
  // element; after Release it throws.
  EXPECT_THROW(file.CreateChild(nullptr, L"X"), ComError);
}

}  // namespace
}  // namespace corv
