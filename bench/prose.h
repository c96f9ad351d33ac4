// Two paragraphs of everyday Japanese prose, written for the benchmark: kana, kanji and
// punctuation mixed the way real text mixes them, with plenty of repeated characters.
#pragma once

namespace tilemo::bench {

/// UTF-8; every character is a full-width character of JIS X 0208.
inline constexpr const char* kProse =
    "朝の駅は、いつもより少し静かだった。雨上がりの空気が冷たく、線路の向こうに白い霧が残っ"
    "ている。私は古い本を一冊かばんに入れて、始発の電車を待っていた。隣に立つ老人が、小さな"
    "声で天気の話を始めた。今日は昼から晴れるそうですね、と私が答えると、彼はうれしそうにう"
    "なずいた。"
    "町の図書館には、子供のころから何度も通った。窓際の机に座り、知らない国の地図を広げて、"
    "遠い川や山の名前を声に出して読むのが好きだった。本を閉じると、外はもう夕方で、西の空が"
    "赤く染まっていた。あの静かな時間が、今の私の仕事を決めたのだと思う。だから今も、新しい"
    "町に着くと最初に図書館を探してしまう。";

}  // namespace tilemo::bench
