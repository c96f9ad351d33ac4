// The art as chat apps (Slack, Discord, Teams) show it whole: a fenced code block, which they
// set in a fixed-pitch font without joining its lines or taking its marks for formatting.

/// The art between two ``` fences, each on a line of its own.
export function chatText(art) {
  return `\`\`\`\n${art}${art.endsWith('\n') ? '' : '\n'}\`\`\``;
}

/// The characters a chat app counts against its limit (Discord's 2,000): every code point,
/// line ends included.
export function chatLength(text) {
  let count = 0;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    if (unit < 0xdc00 || unit > 0xdfff) ++count;  // a low surrogate ends a pair counted once
  }
  return count;
}
