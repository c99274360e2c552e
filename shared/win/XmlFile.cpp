/*
 * Keeps one settings file as an MSXML document whose elements are read, changed and created by
 * name. COM must be initialised on the calling thread, and Load or CreateRoot has to supply a
 * document before elements can be made. Lookups walk the direct children through FirstChild and
 * NextSibling, while new elements come from NewElement, which checks their names. Changes stay in
 * memory until Save serialises the document and passes the bytes to WriteWholeFile. CheckHr turns
 * failed COM calls into ComError, whereas a file that does not parse makes Load return -1.
 */
#include "shared/win/XmlFile.h"

#include <oleauto.h>

#include <cstdio>
#include <cwchar>
#include <string_view>

#include "shared/core/XmlName.h"
#include "shared/core/XmlText.h"
#include "shared/win/WholeFile.h"
#include "shared/win/WideText.h"

namespace corv {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

namespace {

// CLSID_DOMDocument60; the import libraries do not carry it.
const CLSID kClsidDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
// IID_IXMLDOMDocument2, likewise missing.
const IID kIidXmlDomDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

bool IsValidName(const wchar_t* name) {
  if (name == nullptr) return false;
  return IsValidXmlElementName(std::u16string_view(reinterpret_cast<const char16_t*>(name), wcslen(name)));
}

// A BSTR owned for the length of one call.
class OwnedBstr {
 public:
  // SysAllocString also returns null for a null text, so that ends in the same exception.
  explicit OwnedBstr(const wchar_t* text) : m_Text(SysAllocString(text)) {
    if (m_Text == nullptr) throw ComError(E_OUTOFMEMORY);
  }
  OwnedBstr() = default;
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  ~OwnedBstr() { SysFreeString(m_Text); }
  BSTR Get() const { return m_Text; }
  // For calls that return a new BSTR. Use it on an empty object only: a string already held would
  // be overwritten and leak.
  BSTR* Out() { return &m_Text; }
  // A null BSTR is a valid empty string. The length comes from the BSTR itself, so embedded NULs
  // survive.
  std::wstring Text() const { return m_Text ? std::wstring(m_Text, SysStringLen(m_Text)) : std::wstring(); }

 private:
  BSTR m_Text = nullptr;
};

// A string variant owned for the length of one call.
class PathVariant {
 public:
  explicit PathVariant(const wchar_t* path) {
    VariantInit(&m_Value);
    m_Value.vt = VT_BSTR;
    m_Value.bstrVal = SysAllocString(path);
    if (m_Value.bstrVal == nullptr) throw ComError(E_OUTOFMEMORY);
  }
  PathVariant(const PathVariant&) = delete;
  PathVariant& operator=(const PathVariant&) = delete;
  ~PathVariant() { VariantClear(&m_Value); }
  const VARIANT& Get() const { return m_Value; }

 private:
  VARIANT m_Value;
};

// Child lists also hold comments and text nodes, which the searches must pass over.
bool IsElement(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  CheckHr(node->get_nodeType(&type));
  return type == NODE_ELEMENT;
}

XmlNode NextSibling(IXMLDOMNode* node) {
  XmlNode next;
  CheckHr(node->get_nextSibling(&next));
  return next;
}

XmlNode FirstChild(IXMLDOMNode* node) {
  XmlNode first;
  CheckHr(node->get_firstChild(&first));
  return first;
}

// Settings files have no use for a document type; refusing it keeps entity
// expansion out of the parser. MSXML 6 refuses by default; say so anyway for
// implementations that do not.
void RefuseDocumentTypes(IXMLDOMDocument* document) {
  Microsoft::WRL::ComPtr<IXMLDOMDocument2> document2;
  if (FAILED(document->QueryInterface(kIidXmlDomDocument2, reinterpret_cast<void**>(document2.GetAddressOf())))) return;
  OwnedBstr name(L"ProhibitDTD");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  document2->setProperty(name.Get(), value);
}

}  // namespace

// A null or overlong path is not cut but leaves m_Path empty; Load then returns -1 and Save
// throws.
XmlFile::XmlFile(const wchar_t* path) {
  wmemset(m_Path, 0, 260);
  if (path != nullptr && wcslen(path) <= kMaxPathUnits) wcscpy(m_Path, path);
}

// After this, NewElement and Save throw until Load or CreateRoot makes another document.
void XmlFile::Release() {
  m_Root.Reset();
  m_Document.Reset();
}

void XmlFile::PrintLoadFailure(DWORD error) const {
  std::wstring line = L"加载";
  line += m_Path;
  line += L"失败！";
  line += std::to_wstring(error);
  line += L"\n";
  // The diagnostic is 8-bit text in the simplified-Chinese code page.
  int bytes = WideCharToMultiByte(936, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  UINT codePage = 936;
  if (bytes <= 0) {
    codePage = CP_ACP;
    bytes = WideCharToMultiByte(codePage, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  }
  if (bytes <= 0) return;
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, line.c_str(), static_cast<int>(line.size()), text.data(), bytes, nullptr, nullptr);
  fwrite(text.data(), 1, text.size(), stdout);
  fflush(stdout);
}

// Returns 0 when the file has a document element. An empty path, an oversized file or one that
// does not parse gives -1 and leaves an empty document without a root, on which CreateRoot can
// build a new file.
int XmlFile::Load() {
  // A new document replaces the old one; the old document element belongs to
  // the old document and goes with it.
  m_Root.Reset();
  m_Document.Reset();
  IXMLDOMDocument* document = nullptr;
  HRESULT created = CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                                     reinterpret_cast<void**>(&document));
  if (FAILED(created) || document == nullptr) throw ComError(E_POINTER);
  m_Document.Attach(document);
  // With asynchronous loading, load could return before the file is parsed, and `loaded` would say
  // nothing about the outcome.
  CheckHr(m_Document->put_async(VARIANT_FALSE));
  CheckHr(m_Document->put_resolveExternals(VARIANT_FALSE));
  RefuseDocumentTypes(m_Document.Get());

  if (m_Path[0] == L'\0') {
    PrintLoadFailure(ERROR_BAD_PATHNAME);
    return -1;
  }
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  // A missing file fails this query and goes on to load, which reports it in the usual way.
  if (GetFileAttributesExW(m_Path, GetFileExInfoStandard, &attributes)) {
    // Both halves are needed: a file of exactly 4 GiB has a low part of 0 and would pass as empty.
    unsigned long long size = (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    if (size > kMaxFileBytes) {
      PrintLoadFailure(ERROR_FILE_TOO_LARGE);
      return -1;
    }
  }

  PathVariant source(m_Path);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // A file that does not parse gives S_FALSE, which CheckHr lets through, so the flag has to be
  // tested as well.
  CheckHr(m_Document->load(source.Get(), &loaded));
  if (loaded != VARIANT_TRUE) {
    PrintLoadFailure(GetLastError());
    return -1;
  }
  IXMLDOMElement* element = nullptr;
  HRESULT result = CheckHr(m_Document->get_documentElement(&element));
  if (element != nullptr) {
    Microsoft::WRL::ComPtr<IXMLDOMElement> owned;
    // Attach takes over the reference that get_documentElement returned, without adding one.
    owned.Attach(element);
    CheckHr(owned->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(m_Root.ReleaseAndGetAddressOf())));
  }
  // S_FALSE, the answer for a document without a root element, becomes -1 here.
  return result == S_OK ? 0 : -1;
}

namespace {

// The document as MSXML writes it to a file (declaration, encoding, layout),
// held in memory so that the file can be written and checked whole.
std::string Serialise(IXMLDOMDocument* document) {
  Microsoft::WRL::ComPtr<IStream> stream;
  // TRUE makes the stream free its memory when released, so the handle fetched below must not be
  // freed and the text must be copied out before returning.
  CheckHr(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()));
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_UNKNOWN;
  target.punkVal = stream.Get();  // borrowed for the call
  CheckHr(document->save(target));
  STATSTG stat{};
  CheckHr(stream->Stat(&stat, STATFLAG_NONAME));
  // A larger file would not load again.
  if (stat.cbSize.QuadPart > XmlFile::kMaxFileBytes) throw ComError(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
  // The size comes from the stream because the memory block behind it may be larger than what was
  // written.
  const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
  if (size == 0) return std::string();  // an empty document; its memory block cannot be locked
  HGLOBAL memory = nullptr;
  CheckHr(GetHGlobalFromStream(stream.Get(), &memory));
  const void* bytes = GlobalLock(memory);
  if (bytes == nullptr) throw ComError(E_OUTOFMEMORY);
  std::string text(static_cast<const char*>(bytes), size);
  GlobalUnlock(memory);
  return text;
}

}  // namespace

// The document is serialised and its size checked before the disk is touched, so a failure up to
// that point leaves the old file alone. Failures are thrown, never returned.
HRESULT XmlFile::Save() {
  if (!m_Document || m_Path[0] == L'\0') throw ComError(E_POINTER);
  const std::string bytes = Serialise(m_Document.Get());
  const DWORD error = WriteWholeFile(m_Path, bytes, ExistingFile::Replace);
  if (error != ERROR_SUCCESS) throw ComError(HRESULT_FROM_WIN32(error));
  return S_OK;
}

// Gives the first direct child element with exactly this name, case included; later duplicates and
// deeper levels are not looked at. An invalid name finds nothing and raises no error.
XmlNode XmlFile::FindChild(IXMLDOMNode* parent, const wchar_t* name) {
  IXMLDOMNode* from = ParentOrRoot(parent);
  if (from == nullptr || !IsValidName(name)) return {};
  for (XmlNode child = FirstChild(from); child; child = NextSibling(child.Get())) {
    if (IsElement(child.Get()) && NodeName(child.Get()) == name) return child;
  }
  return {};
}

// A missing element gives nullopt, while an empty one gives an empty string, so callers can tell a
// default from a stored blank.
std::optional<std::wstring> XmlFile::GetChildText(IXMLDOMNode* parent, const wchar_t* name) {
  XmlNode element = FindChild(parent, name);
  if (!element) return std::nullopt;
  return NodeText(element.Get());
}

// Creates the element when it is missing; an invalid name passes FindChild as "not found" and is
// then refused in NewElement. A null text is stored as empty. The result of put_text is returned
// rather than raised, so callers have to look at it.
HRESULT XmlFile::SetChildText(IXMLDOMNode* parent, const wchar_t* name, const wchar_t* text) {
  XmlNode element = FindChild(parent, name);
  if (!element) element = CreateChild(parent, name);
  if (!element) throw ComError(E_POINTER);
  // Characters XML cannot hold would make the saved file unreadable.
  const std::wstring storable = ToWide(XmlStorableText(text ? Utf16(text) : u""));
  OwnedBstr value(storable.c_str());
  return element->put_text(value.Get());
}

// CreateChild, CreateRoot and ReplaceWithNewElement all come through here, which makes this the
// one name check for new elements. The node belongs to the document but is not yet in its tree.
XmlNode XmlFile::NewElement(const wchar_t* name) {
  if (!m_Document) throw ComError(E_POINTER);
  if (!IsValidName(name)) throw ComError(E_INVALIDARG);
  OwnedBstr tag(name);
  Microsoft::WRL::ComPtr<IXMLDOMElement> element;
  CheckHr(m_Document->createElement(tag.Get(), &element));
  if (!element) throw ComError(E_POINTER);
  XmlNode node;
  CheckHr(element->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(node.GetAddressOf())));
  return node;
}

// When ParentOrRoot yields nothing, the element is returned unattached and will not be saved
// unless the caller inserts it.
XmlNode XmlFile::CreateChild(IXMLDOMNode* parent, const wchar_t* name) {
  XmlNode element = NewElement(name);
  IXMLDOMNode* to = ParentOrRoot(parent);
  if (to != nullptr) {
    XmlNode appended;
    CheckHr(to->appendChild(element.Get(), &appended));
  }
  return element;
}

// False when a root exists, since XML allows just one. A document left by a failed Load is reused.
bool XmlFile::CreateRoot(const wchar_t* name) {
  if (m_Root) return false;
  if (!m_Document) {
    IXMLDOMDocument* document = nullptr;
    HRESULT created = CoCreateInstance(kClsidDomDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument,
                                       reinterpret_cast<void**>(&document));
    if (FAILED(created) || document == nullptr) throw ComError(E_POINTER);
    m_Document.Attach(document);
  }
  XmlNode element = NewElement(name);
  XmlNode appended;
  CheckHr(m_Document->appendChild(element.Get(), &appended));
  // Set only after the append succeeded, so an exception leaves no root outside the tree.
  m_Root = element;
  return true;
}

// The limit counts elements, not comments or text. The vector holds its own references, so callers
// may remove or replace nodes while going through it.
std::vector<XmlNode> XmlFile::ChildElements(IXMLDOMNode* parent, size_t limit) {
  std::vector<XmlNode> elements;
  IXMLDOMNode* from = ParentOrRoot(parent);
  if (from == nullptr) return elements;
  for (XmlNode child = FirstChild(from); child && elements.size() < limit; child = NextSibling(child.Get())) {
    if (IsElement(child.Get())) elements.push_back(child);
  }
  return elements;
}

// The new element is made first: a bad name throws while the old one is still in place. `old` must
// be a direct child of `parent`, or replaceChild fails.
XmlNode XmlFile::ReplaceWithNewElement(IXMLDOMNode* parent, IXMLDOMNode* old, const wchar_t* name) {
  if (parent == nullptr || old == nullptr) throw ComError(E_POINTER);
  XmlNode element = NewElement(name);
  XmlNode removed;
  CheckHr(parent->replaceChild(element.Get(), old, &removed));
  return element;
}

// Unlike the lookups, this takes no null parent. The removed node lives on only while someone else
// holds a reference.
void XmlFile::RemoveChild(IXMLDOMNode* parent, IXMLDOMNode* child) {
  if (parent == nullptr || child == nullptr) throw ComError(E_POINTER);
  XmlNode removed;
  CheckHr(parent->removeChild(child, &removed));
}

std::wstring XmlFile::NodeName(IXMLDOMNode* node) {
  OwnedBstr name;
  CheckHr(node->get_nodeName(name.Out()));
  return name.Text();
}

std::wstring XmlFile::NodeText(IXMLDOMNode* node) {
  OwnedBstr text;
  // A text that cannot be read counts as empty, like an empty element.
  if (FAILED(node->get_text(text.Out()))) return std::wstring();
  return text.Text();
}

}  // namespace corv
