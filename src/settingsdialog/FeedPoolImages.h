#pragma once
// The pictures of the feed pages' lists, tool buttons and menus, by their index in the image
// list: 0 feed not shown, 1 feed shown, 2 add, 3 delete, 4 new category, 5 delete category,
// 6 import, 7 export, 8 categories, 9 show, 10 bottom band, 11 top band, 12 options,
// 13 not shown.

#include <QIcon>

enum TFeedPoolImage {
    imgFeedHidden = 0,
    imgFeedShown = 1,
    imgAdd = 2,
    imgDelete = 3,
    imgNewCategory = 4,
    imgDeleteCategory = 5,
    imgImport = 6,
    imgExport = 7,
    imgCategories = 8,
    imgShow = 9,
    imgBottomBand = 10,
    imgTopBand = 11,
    imgOptions = 12,
    imgNotShown = 13,
};

QIcon FeedPoolImage(TFeedPoolImage image);
