// Keeps the library non-empty until its first module exists.
namespace textscreen_detail { int placeholder = 0; }
