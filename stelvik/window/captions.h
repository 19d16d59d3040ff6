#pragma once
// The captions and hints of the main window in both languages. The window is
// built with the Japanese texts; SetEnglishCaptions reads the system's
// language once and, on any but a Japanese system, puts the English ones in
// their place.

#include "shared/text.h"

namespace stelvik {

class TMainForm;

using shared::Text;

namespace captions {

inline constexpr Text FileMenu{"ファイル(&F)", "File(&F)"};
inline constexpr Text ResetItem{"新規作成(&N)", "New(&N)"};
inline constexpr Text TransferItem{"データ転送(&T)", "Transfer(&T)"};
inline constexpr Text FileExitItem{"終了(&X)", "Exit(&X)"};
inline constexpr Text HelpMenu{"ヘルプ(&H)", "Help(&H)"};
inline constexpr Text HelpAboutItem{"バージョン情報(&A)", "Version(&A)"};

inline constexpr Text BmpGroupBox{"背景", "Background"};
inline constexpr Text BmpLoad{"BMPロード", "BMP Load"};
inline constexpr Text BmpClear{"BMPクリア", "BMP Clear"};
inline constexpr Text ColorGroupBox{"カラー", "Color"};
inline constexpr Text NormalDLabel{"標準点", "Normal Dot"};
inline constexpr Text FirstDLabel{"最初の点", "First Dot"};
inline constexpr Text NormalLLabel{"標準線", "Normal Line"};
inline constexpr Text LastLLabel{"最後の線", "Last Line"};
inline constexpr Text VertGroupBox{"修整", "Modify"};
inline constexpr Text OpRadioButton0{"頂点移動", "Move Dot"};
inline constexpr Text OpRadioButton1{"頂点生成", "Create Dot"};
inline constexpr Text OpRadioButton2{"頂点削除", "Delete Dot"};
inline constexpr Text ZGroupBox{"奥行", "Z"};
inline constexpr Text ZLabel0{"奥行分割数", "Division"};
inline constexpr Text ZLabel2{"奥行幅", "Length"};

inline constexpr Text DeleteOne{"1つ削除", "Delete One Dot"};
inline constexpr Text DeleteAll{"全て削除", "Delete All"};
inline constexpr Text FinishItem{"入力終了", "Finish Dot Setting"};
inline constexpr Text DivideItem{"分割", "Divide"};
inline constexpr Text ModifyItem{"修整", "Modify"};
inline constexpr Text CancelItem{"キャンセル", "Cancel"};

}  // namespace captions

namespace hints {

inline constexpr Text BmpLoad{"背景のビットマップを設定します。", "This button sets the background image."};
inline constexpr Text BmpClear{"背景のビットマップを消去します。",
                               "This button erases the background image."};
inline constexpr Text OpRadioButton0{"頂点を移動するモードにします。",
                                     "This button changes to the Move Dot mode."};
inline constexpr Text OpRadioButton1{"頂点を新たに生成するモードにします。",
                                     "This button changes to the Create Dot mode."};
inline constexpr Text OpRadioButton2{"頂点を削除するモードにします。",
                                     "This button changes to the Delete Dot mode."};
inline constexpr Text NormalDPanel{"点の色を設定します。", "This button sets the normal dot's color."};
inline constexpr Text FirstDPanel{"最初の点の色を設定します。", "This button sets the first dot's color."};
inline constexpr Text NormalLPanel{"線の色を設定します。", "This button sets the normal line's color."};
inline constexpr Text LastLPanel{"マウスカーソルと最後の点とを結ぶ線の色を設定します。",
                                 "This button sets the last line's color."};
inline constexpr Text ZScrollBar0{"Z方向の分割数を設定します。",
                                  "This scrollbar sets the number of division."};
inline constexpr Text ZScrollBar1{"Z方向の長さを設定します。", "This scrollbar sets the depth."};
// Kept in both languages.
inline constexpr const char* FileExitItem = "ｱﾌﾟﾘｹｰｼｮﾝの終了";
inline constexpr const char* HelpAboutItem = "ﾌﾟﾛｸﾞﾗﾑ情報を表示";

}  // namespace hints

// Reads the system default language id into the window's document; on any
// id but 1041 sets the English captions and hints of the menus, the popup
// menu, the group boxes and their controls. The value labels, the two menu
// hints that are kept and the window caption stay as they are.
void SetEnglishCaptions(TMainForm& form);

}  // namespace stelvik
