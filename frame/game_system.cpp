/*
 * Shared helpers for language, clock, random numbers, scene anchors, opening UI and pointer tests.
 * The overrides and hooks live in services of the current engine, so setting one affects that
 * engine only; most helpers also work without an engine, while InitScene and
 * SetSystemLanguageOverride require one. The date functions take their time from Now and fresh
 * random bytes come from RandomBytes, so one override of each reaches all of them. Random1 is the
 * exception, drawing from the generator its caller passes.
 */
#include "frame/game_system.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "frame/message_center.h"
#include "frame/object_pool.h"
#include "frame/pool_tag.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_context.h"
#include "platform/view/camera.h"

namespace Frame {
namespace {

// An empty language means no override, and the environment decides.
struct LanguageOverride {
  std::optional<std::string> language;
};

// The run state of GameSystem for one engine.
struct SystemState {
  // While set, Now returns exactly this moment, so time stands still until it is changed or
  // cleared.
  std::optional<GameSystem::Clock::time_point> now;
  std::function<void(std::span<uint8_t>)> randomSource;
  std::array<uint8_t, 4> rb{};  // the buffer Next fills and reads
  std::function<void(const std::string&)> prompt;
  std::function<int()> language;
};

// Callers without an engine share one static state; what they store there is not carried over to
// an engine that becomes current later.
SystemState& State() {
  if (plat::Engine* engine = plat::Engine::CurrentOrNull()) return engine->Service<SystemState>();
  static SystemState outsideAnyEngine;
  return outsideAnyEngine;
}

// The OS's cryptographic source (rngp).
void OsRandomBytes(std::span<uint8_t> out) {
  // getrandom may deliver fewer bytes than asked, so the loop continues behind those already
  // written. An interrupting signal (EINTR) just repeats the call; another error leaves the loop
  // for the fallback below.
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (done == out.size()) return;
  // Kernels without getrandom: random_device reads /dev/urandom.
  std::random_device device;
  // Starts at done, keeping the bytes already obtained, and uses the low eight bits of one device
  // value per byte.
  for (; done < out.size(); ++done) out[done] = static_cast<uint8_t>(device());
}

void RandomBytes(std::span<uint8_t> out) {
  SystemState& state = State();
  // An override has to fill the whole span, as nothing checks it. Bytes it leaves alone keep their
  // old content: zeros in the local buffers of Random and GetRandomSeed, the previous draw in the
  // buffer used by Next.
  if (state.randomSource) {
    state.randomSource(out);
  } else {
    OsRandomBytes(out);
  }
}

// Gives the same number on hosts of either byte order: 01 02 00 00 is 1 + 2 × 256 = 513, and four
// FF bytes are -1. Each byte is widened to unsigned before shifting, so the top byte never moves
// into the sign bit of an int.
int32_t ReadLittleEndian(const uint8_t* b) {
  const uint32_t u =
      uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return static_cast<int32_t>(u);
}

// INT32_MIN has no positive twin; it saturates instead of overflowing.
int32_t Abs(int32_t v) {
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}

int32_t FreshInt() {
  SystemState& state = State();
  RandomBytes(state.rb);
  return ReadLittleEndian(state.rb.data());
}

bool IsChineseName(const std::string& language) {
  return language == "ChineseSimplified" || language == "ChineseTraditional" ||
         language == "Chinese";
}

std::tm LocalNow() {
  // Rounds down and not toward zero, so a moment half a second before 1970 belongs to second -1.
  const std::time_t t =
      GameSystem::Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(GameSystem::Now()));
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// One draw in [min, max); an empty range gives min.
int32_t Draw(std::mt19937& rm, int32_t min, int32_t max) {
  // The distribution includes both ends, hence max - 1. The early return also covers max ==
  // INT32_MIN, where that subtraction would overflow, and it leaves the generator's state
  // unchanged.
  if (max <= min) return min;
  return std::uniform_int_distribution<int32_t>(min, max - 1)(rm);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, and a plain char may be negative, so
  // the byte goes through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Keys are lower-case language codes without a region. Chinese is absent because
// LanguageFromLocale settles it, by script or region, before the lookup.
const std::unordered_map<std::string, const char*>& LanguageNames() {
  static const std::unordered_map<std::string, const char*> names = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
      {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
      {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
      {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
      {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
      {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},
      {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"},
      {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
      {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
  };
  return names;
}

}  // namespace

void GameSystem::SendMessage(const std::string& type) {
  auto msg = std::make_shared<s_message>();
  msg->m_type = type;
  // Without a message center the message is dropped silently.
  if (MessageCenter* bus = MessageCenter::Instance()) bus->add_message(std::move(msg));
}

std::string GameSystem::GetSystemLanguage() {
  if (plat::Engine* engine = plat::Engine::CurrentOrNull()) {
    if (auto* o = engine->FindService<LanguageOverride>(); o && o->language) return *o->language;
  }
  // The first variable that is set and not empty decides alone: a LANGUAGE of "C" gives English
  // even when LANG names another language.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LanguageFromLocale(value);
  }
  return "English";
}

void GameSystem::SetSystemLanguageOverride(std::optional<std::string> language) {
  plat::Engine::Current().Service<LanguageOverride>().language = std::move(language);
}

std::string GameSystem::LanguageFromLocale(std::string_view locale) {
  // LANGUAGE may list several ("zh_CN:en"); the first one counts.
  locale = locale.substr(0, locale.find(':'));
  // Drop ".UTF-8" and "@euro".
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string lower = Lower(locale);
  if (lower.empty() || lower == "c" || lower == "posix") return "English";
  // Splits the language from what follows: "zh_TW.UTF-8" has been cut to "zh_tw" by now, giving
  // code "zh" and rest "tw", so ChineseTraditional.
  const size_t sep = lower.find_first_of("_-");
  const std::string code = lower.substr(0, sep);
  const std::string rest = sep == std::string::npos ? "" : lower.substr(sep + 1);
  if (code == "zh") {
    if (rest.empty()) return "Chinese";
    // The script is matched as a prefix because a region may follow it, as in "zh_Hans_CN", where
    // rest is "hans_cn".
    if (rest == "cn" || rest == "sg" || rest.starts_with("hans")) return "ChineseSimplified";
    if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant")) {
      return "ChineseTraditional";
    }
    return "Chinese";
  }
  auto it = LanguageNames().find(code);
  // The region plays no part here: "pt_BR" and "pt" both give Portuguese. An unlisted code falls
  // back to English.
  return it == LanguageNames().end() ? "English" : it->second;
}

// ---- language ----

int GameSystem::AdaptLanguage() {
  // 1 and 2 are the numbers of Language::Ch and Language::En. The message carries only its type,
  // so the chosen number reaches the caller through the return value alone, and storing it is up
  // to the caller.
  const int language = IsChineseName(GetSystemLanguage()) ? 1 : 2;
  SendMessage("ChangeLanguage");
  return language;
}

void GameSystem::SetPlayerLanguageSource(std::function<int()> source) {
  State().language = std::move(source);
}

int GameSystem::GetPlayerLanguage() {
  // A source set by the game wins, and its number is passed on unchecked. Unlike AdaptLanguage,
  // asking sends no message.
  if (const auto& source = State().language) return source();
  return IsChineseName(GetSystemLanguage()) ? 1 : 2;
}

// ---- scene anchors ----

SceneAnchors GameSystem::InitScene() {
  // Anchors that are not found stay empty and the rest are still filled, so callers must test each
  // one before use.
  SceneAnchors anchors;
  plat::Scene& scene = plat::Engine::Current().scene();

  plat::GameObject* canvas = scene.Find("Canvas");
  // An ordinary Transform fails this cast, so a Canvas without a rectangle is reported just like a
  // missing one.
  if (canvas) anchors.canvas = dynamic_cast<plat::RectTransform*>(canvas->transform());
  if (!anchors.canvas)
    plat::Log::Error("InitScene: the scene has no \"Canvas\" with a RectTransform");

  // Created without looking for an existing one, unlike FlyParent below, so each call adds another
  // object.
  anchors.commonParents = scene.CreateObject("CommonParent")->transform();

  plat::GameObject* fly = scene.Find("FlyParent");
  // Made as a UI object, since the UI is drawn and hit only through rectangles.
  if (!fly) fly = plat::CreateUiObject(scene, "FlyParent", nullptr)->gameObject();
  // The parent is set before the position and sibling order, because sibling order only has
  // meaning among the children of the current parent.
  if (anchors.canvas) fly->transform()->SetParent(anchors.canvas.Get());
  fly->transform()->SetPosition(plat::Vec3(0.0f));
  fly->transform()->SetAsFirstSibling();
  anchors.flyParent = fly->transform();

  if (plat::GameObject* camera = scene.Find("UICamera")) {
    anchors.uiCamera = camera->GetComponent<plat::Camera>();
  }

  // Looked up last, so the early return leaves only uiParents empty.
  plat::GameObject* panel = scene.Find("UIPanel");
  if (!panel) {
    plat::Log::Warning("请添加UI的父物体！");
    return anchors;
  }
  anchors.uiParents = panel->transform();
  return anchors;
}

// ---- clock and dates ----

GameSystem::Clock::time_point GameSystem::Now() {
  if (const auto& now = State().now) return *now;
  return Clock::now();
}

void GameSystem::SetNowOverride(std::optional<Clock::time_point> now) { State().now = now; }

// tm_year counts from 1900 and tm_mon from 0, hence the offsets. Each of these getters reads the
// clock again, so parts taken by separate calls can fall on either side of midnight; GetData and
// GetHttpData format a single reading.
int32_t GameSystem::GetYear() { return LocalNow().tm_year + 1900; }
int32_t GameSystem::GetMonth() { return LocalNow().tm_mon + 1; }
int32_t GameSystem::GetDay() { return LocalNow().tm_mday; }
int32_t GameSystem::GetHour() { return LocalNow().tm_hour; }
int32_t GameSystem::GetMinute() { return LocalNow().tm_min; }
int32_t GameSystem::GetSecond() { return LocalNow().tm_sec; }

// Numbers are not padded, as in "2024/3/5/9/7/0"; ParseDateTime reads this form back, down to the
// second.
std::string GameSystem::GetData() {
  const std::tm t = LocalNow();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d/%d/%d/%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

std::string GameSystem::GetHttpData() {
  const std::tm t = LocalNow();
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
  return buf;
}

// Reads three to six numbers in the order year, month, day, hour, minute, second, with exactly one
// separator between neighbours. Absent time fields are 0, so "2024/3/5" is midnight local time.
// Separators may be mixed freely, which lets it accept the output of both GetData and GetHttpData.
std::optional<GameSystem::Clock::time_point> GameSystem::ParseDateTime(std::string_view text) {
  int fields[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (count == 6) return std::nullopt;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      value = value * 10 + (text[i] - '0');
      // Stops long digit runs before they can overflow value or the cast to int.
      if (value > 99999) return std::nullopt;
    }
    fields[count++] = static_cast<int>(value);
    if (i == text.size()) break;
    const char sep = text[i++];
    if (sep != '/' && sep != '-' && sep != ':' && sep != ' ' && sep != 'T') return std::nullopt;
    // Text that ends in a separator is refused, as a number has to follow it.
    if (i == text.size()) return std::nullopt;
  }
  if (count < 3) return std::nullopt;
  std::tm t{};
  t.tm_year = fields[0] - 1900;
  t.tm_mon = fields[1] - 1;
  t.tm_mday = fields[2];
  t.tm_hour = fields[3];
  t.tm_min = fields[4];
  t.tm_sec = fields[5];
  // -1 lets mktime work out whether daylight saving time applies on that date.
  t.tm_isdst = -1;
  // Checked before mktime, which would turn 10:75 into 11:15 on the same day, a change the date
  // comparison below could not notice.
  if (t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59) return std::nullopt;
  // mktime normalizes t in place, so the requested date is copied first for comparison.
  const std::tm asked = t;
  const std::time_t when = std::mktime(&t);
  // mktime rolls 2024-02-30 over into March; such a date is not one.
  if (when == static_cast<std::time_t>(-1) || t.tm_year != asked.tm_year ||
      t.tm_mon != asked.tm_mon || t.tm_mday != asked.tm_mday) {
    return std::nullopt;
  }
  return Clock::from_time_t(when);
}

int32_t GameSystem::OutlineTime(const std::string& leaveTime) {
  const auto leave = ParseDateTime(leaveTime);
  if (!leave) {
    plat::Log::Error("OutlineTime: \"" + leaveTime + "\" is not a date and time");
    return 0;
  }
  // Whole minutes, cut toward zero: 119 seconds give 1. A leaveTime in the future gives a negative
  // count, and the clamp below keeps very long spans within 32 bits.
  const int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(Now() - *leave).count();
  return static_cast<int32_t>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
}

int64_t GameSystem::MsTime() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  constexpr int64_t kEpochTicks = 621355968000000000;  // 100 ns ticks from year 1 to 1970
  const int64_t ticks =
      std::chrono::duration_cast<Ticks>(Now().time_since_epoch()).count() + kEpochTicks;
  // The offset added above is taken off again, leaving milliseconds since 1970: 10000 ticks of 100
  // ns make one, so 1.5 s is 15000000 ticks and gives 1500. No local time zone is involved.
  return (ticks - kEpochTicks) / 10000;
}

// ---- random numbers ----

std::vector<int32_t> GameSystem::Random(int32_t length, int32_t min, int32_t max, bool Repeat) {
  // The hash of a fresh 128-bit random identifier: its four words folded together.
  std::array<uint8_t, 16> id{};
  RandomBytes(id);
  int32_t hash = 0;
  for (int w = 0; w < 4; ++w) hash ^= ReadLittleEndian(id.data() + 4 * w);
  std::mt19937 rm(static_cast<uint32_t>(hash));
  return Random1(rm, length, min, max, Repeat);
}

std::vector<int32_t> GameSystem::Random1(std::mt19937& rm, int32_t length, int32_t min, int32_t max,
                                         bool Repeat) {
  // A negative length gives an empty list. The zeros also serve as the value of slots that stay
  // unfilled.
  std::vector<int32_t> out(static_cast<size_t>(std::max(length, 0)), 0);
  if (Repeat) {
    // With Repeat, duplicates and zero are both allowed; the rest of the function gives distinct,
    // non-zero values.
    for (int32_t& slot : out) slot = Draw(rm, min, max);
    return out;
  }
  // Computed in 64 bits because max - min can exceed int32_t. An empty range counts as one value,
  // since Draw then gives min.
  const int64_t span = max <= min ? 1 : int64_t(max) - min;
  const bool zeroInside = max <= min ? min == 0 : (min <= 0 && 0 < max);
  // Zero is never handed out, so it is not counted. For length 5 in [-1, 3), span is 4 and
  // distinct is 3 (-1, 1 and 2), so three slots are filled and the last two stay 0.
  const int64_t distinct = span - (zeroInside ? 1 : 0);
  size_t wanted = out.size();
  if (static_cast<int64_t>(wanted) > distinct) {
    // Asking for more would draw forever; the slots that cannot be filled stay 0.
    plat::Log::Error("Random: " + std::to_string(length) +
                     " distinct non-zero values asked from [" + std::to_string(min) + ", " +
                     std::to_string(max) + "), only " + std::to_string(distinct) + " exist");
    wanted = static_cast<size_t>(distinct);
  }
  std::unordered_set<int32_t> taken;
  for (size_t filled = 0; filled < wanted;) {
    const int32_t v = Draw(rm, min, max);
    // Zero and repeated values are drawn again without advancing filled. This ends because wanted
    // never exceeds distinct, though redraws become frequent as the two come close.
    if (v == 0 || !taken.insert(v).second) continue;
    out[filled++] = v;
  }
  return out;
}

// The result may be any 32-bit value, negative ones and 0 included.
int32_t GameSystem::GetRandomSeed() {
  std::array<uint8_t, 4> bytes{};
  RandomBytes(bytes);
  return ReadLittleEndian(bytes.data());
}

int32_t GameSystem::Next() { return Abs(FreshInt()); }

int32_t GameSystem::Next(int32_t max) {
  // Drawn before max is looked at, so each call uses up four random bytes even when the result
  // does not depend on them.
  const int32_t v = FreshInt();
  if (max == 0) return Abs(v);
  if (max == -1) return 0;  // also keeps INT32_MIN % -1 from trapping
  // For a positive max the result lies in 0 to max - 1: a draw of -7 with max 5 leaves -2, which
  // becomes 2.
  return Abs(v % max);      // the remainder takes the sign of v
}

int32_t GameSystem::Next(int32_t min, int32_t max) {
  // The differences wrap as 32-bit integers do, instead of overflowing.
  const int32_t range = static_cast<int32_t>(uint32_t(max) - uint32_t(min));
  // With min 3 and max 10 the range is 7, so Next gives 0 to 6 and the result is 3 to 9; max
  // itself is excluded.
  return static_cast<int32_t>(uint32_t(min) + uint32_t(Next(range)));
}

void GameSystem::SetRandomSourceOverride(std::function<void(std::span<uint8_t>)> source) {
  State().randomSource = std::move(source);
}

// ---- scene helpers ----

plat::GameObject* GameSystem::OpenUi(plat::Transform* parent, const std::string& path,
                                     bool closeOther) {
  if (!parent) {
    plat::Log::Error("OpenUi: no parent for \"" + path + "\"");
    return nullptr;
  }
  // Copies the children first, because SetActive can run component code that adds, moves or
  // destroys siblings while the loop runs.
  std::vector<plat::Ref<plat::GameObject>> children;
  for (int i = 0; i < parent->childCount(); ++i)
    children.emplace_back(parent->GetChild(i)->gameObject());
  plat::GameObject* found = nullptr;
  for (const auto& ref : children) {
    plat::GameObject* child = ref.Get();
    if (!child) continue;  // destroyed by an earlier child's enable or disable
    const PoolTag* tag = child->GetComponent<PoolTag>();
    // Matches when path occurs anywhere in the tag's path. If several children match, all are
    // activated and the last one is returned. Children without a PoolTag never match, so
    // closeOther switches them off too.
    if (tag && tag->path.find(path) != std::string::npos) {
      child->SetActive(true);
      found = child;
    } else if (closeOther) {
      child->SetActive(false);
    }
  }
  if (found) {
    found->transform()->SetAsLastSibling();
    return found;
  }
  // Reached only when no child matched; a null from the pool is passed on to the caller.
  plat::GameObject* made = ObjectPool::Instance()->Create(path, parent);
  if (made) made->SetActive(true);
  return made;
}

float GameSystem::GetAnimatorLength(const plat::Animator* animator, std::string_view name) {
  return animator ? animator->GetClipLength(name) : 0.0f;
}

bool GameSystem::IsClickUIBtn(const std::vector<std::string>& ignoreTags) {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  if (!engine) return false;
  const plat::Vec2 pointer = engine->input().mousePosition();
  std::vector<plat::UiHit> hits;
  // Uses the event system when there is one and asks the UI context directly otherwise.
  if (plat::EventSystem* events = engine->FindSystem<plat::EventSystem>()) {
    events->RaycastAll(pointer, hits);
  } else {
    plat::UiContextOf(*engine).RaycastAll(pointer, hits);
  }
  // Walks backwards so that erasing shifts only entries already examined. The test i-- > 0 ends
  // the loop before the unsigned index is used below zero.
  for (size_t i = hits.size(); i-- > 0;) {
    // The Button must sit on the hit object itself; one on a parent does not count through this
    // hit.
    if (!hits[i].gameObject->GetComponent<plat::Button>()) hits.erase(hits.begin() + i);
  }
  // Buttons whose tag is listed are discarded, so the answer is true only if at least one other
  // button lies under the pointer.
  if (!ignoreTags.empty() && !hits.empty()) {
    for (size_t i = hits.size(); i-- > 0;) {
      const std::string& tag = hits[i].gameObject->tag();
      if (std::find(ignoreTags.begin(), ignoreTags.end(), tag) != ignoreTags.end()) {
        hits.erase(hits.begin() + i);
      }
    }
  }
  return !hits.empty();
}

bool GameSystem::IsPointerOverUI() {
  plat::Engine* engine = plat::Engine::CurrentOrNull();
  if (!engine) return false;
  if (plat::EventSystem* events = engine->FindSystem<plat::EventSystem>()) {
    return events->IsPointerOverUI();
  }
  return plat::UiContextOf(*engine).IsPointOverUI(engine->input().mousePosition());
}

void GameSystem::SetPromptDialogHook(std::function<void(const std::string&)> hook) {
  State().prompt = std::move(hook);
}

void GameSystem::ShowPromptDialogBox(const std::string& content) {
  // Without a hook the text goes to the log as a warning and the player sees nothing.
  if (const auto& hook = State().prompt) {
    hook(content);
    return;
  }
  plat::Log::Warning("ShowPromptDialogBox: no prompt hook is set, \"" + content +
                     "\" is not shown");
}

void GameSystem::DestoryChildren(plat::Transform* trans) {
  if (!trans) return;
  plat::Scene& scene = trans->gameObject()->scene();
  // The index advances after each Destroy, so the loop relies on a destroyed child staying in the
  // list until the loop is done; if it left at once, every second child would be skipped.
  for (int i = 0; i < trans->childCount(); ++i) scene.Destroy(trans->GetChild(i)->gameObject());
}

}  // namespace Frame
