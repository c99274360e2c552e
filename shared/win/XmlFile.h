// One XML file on disk bound to one MSXML 6.0 DOM document, with the few
// element operations the settings store and the panel layout reader need.
//
// Conventions:
// - A parent of nullptr means the document element; when there is none (the
//   load failed) a lookup finds nothing and a created element hangs in no tree.
// - An error HRESULT of a COM call raises ComError. Not errors: a load that
//   did not succeed (Load returns -1), a lookup that finds nothing.
// - Element names are compared, never evaluated as expressions; a name that is
//   not a valid element name is never found and cannot be created.
#pragma once

#include <windows.h>
#include <msxml2.h>
#include <wrl/client.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shared/win/ComError.h"

namespace corv {

using XmlNode = Microsoft::WRL::ComPtr<IXMLDOMNode>;

class XmlFile {
 public:
  // Longer paths are refused: such a wrapper never loads (room is kept for
  // the suffix of the temporary file that Save writes).
  static constexpr size_t kMaxPathUnits = 255;
  // Larger files are not loaded: settings and layout files are a few kB.
  static constexpr unsigned long long kMaxFileBytes = 16ull << 20;

  explicit XmlFile(const wchar_t* path);
  XmlFile(const XmlFile&) = delete;
  XmlFile& operator=(const XmlFile&) = delete;
  ~XmlFile() { Release(); }

  // 0 when the file loaded and its document element was taken; -1 when it did
  // not load (missing, unreadable, too large or not well-formed), after a line
  // on standard output. A failed load leaves a new, empty document without
  // document element.
  int Load();
  // Writes the document to a temporary file beside the path and moves it over
  // the file only once that holds the whole document, so a crash or a full
  // disk leaves the old or the new file, never a part of one. S_OK, or raises
  // with the file left as it was.
  HRESULT Save();

  XmlNode FindChild(IXMLDOMNode* parent, const wchar_t* name);
  // The element's text content, or no text when the element does not exist.
  std::optional<std::wstring> GetChildText(IXMLDOMNode* parent, const wchar_t* name);
  // Finds or creates the element and replaces its whole content by `text`,
  // less the characters XML cannot hold (XmlStorableText).
  HRESULT SetChildText(IXMLDOMNode* parent, const wchar_t* name, const wchar_t* text);
  // Creates an element and appends it to the parent (or the document element).
  XmlNode CreateChild(IXMLDOMNode* parent, const wchar_t* name);
  void Release();

  // Further operations of the settings store.
  const wchar_t* Path() const { return m_Path; }
  bool HasRoot() const { return m_Root != nullptr; }
  // Starts a new document element when the document has none (a user file
  // that could not be loaded from anywhere); false when one exists.
  bool CreateRoot(const wchar_t* name);
  // The child elements of the parent in document order (comments, text and
  // other nodes skipped), at most `limit` of them.
  std::vector<XmlNode> ChildElements(IXMLDOMNode* parent, size_t limit);
  // Puts a new, empty element named `name` in place of `old` (same position).
  XmlNode ReplaceWithNewElement(IXMLDOMNode* parent, IXMLDOMNode* old, const wchar_t* name);
  void RemoveChild(IXMLDOMNode* parent, IXMLDOMNode* child);
  static std::wstring NodeName(IXMLDOMNode* node);
  static std::wstring NodeText(IXMLDOMNode* node);

 private:
  IXMLDOMNode* ParentOrRoot(IXMLDOMNode* parent) { return parent ? parent : m_Root.Get(); }
  XmlNode NewElement(const wchar_t* name);
  void PrintLoadFailure(DWORD error) const;

  wchar_t m_Path[260];
  Microsoft::WRL::ComPtr<IXMLDOMDocument> m_Document;
  XmlNode m_Root;
};

}  // namespace corv
