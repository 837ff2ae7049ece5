// Anchor source so the game library exists while its folders fill up.
namespace Cindervale { int GameLibraryAnchor() { return 0; } }
