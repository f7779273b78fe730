// Placeholder until the gallery database reader lands: no gallery pictures.
#include "gallery/gallery_source.h"

int countGalleryPictures(GallerySettings &settings, const FileListSource &source) {
    settings.sgAlbumPos = source.albumPos;
    return 0;
}

void fillGalleryPictures(const GallerySettings &, const FileListSource &, std::span<FileEntry>) {}

std::vector<std::string> listGalleryAlbums(const std::string &) {
    return {};
}
