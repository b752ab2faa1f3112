// The build drawer pressed as a player presses it: every button once by its text, with the state it
// leaves and the message it shows; the launch control offered only for a clean design; the material line
// and the next requirement; sharing to the clipboard and importing from it; the advice row from the
// request to the change taken.
#include "editor_gui_loop.hpp"
#include "game/build/editor/design_share.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"
#include "host/clipboard/clipboard.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test drives its own editor loop, so no design, message or history passes from one test to
// the next. A control is pressed by the text the player reads, and the result is then judged on
// two sides: the controller's state (panels, session message, undo history, blueprint) and what
// was drawn, through the records that carry a control's place, kind and style. Presses are mostly
// asserted rather than expected, because the checks after them mean nothing if the press never
// landed. Labels and messages are compared word for word, so rewording the drawer makes these
// tests fail even where its behaviour is unchanged.
constexpr const char* LaunchText = "发车测试  ▶";

// Two controls close the drawer and each leaves its own message, so the drawer is opened again in
// between: the second close then starts from an open drawer too.
TEST(BuildDrawer, SwitchAndCollapseOpenAndCloseTheDrawerWithTheirMessages) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    EXPECT_TRUE(loop.Shows("车辆改造舱"));

    ASSERT_TRUE(loop.Press("关闭车辆改造舱  →")) << loop.Error();
    EXPECT_FALSE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Session().Message(), "车辆改造舱已收起：保留画布观察车辆");
    EXPECT_EQ(loop.Find("收起  →"), nullptr) << "the panel is gone";
    EXPECT_EQ(loop.Find("车架模块"), nullptr);

    ASSERT_TRUE(loop.Press("打开车辆改造舱  ←")) << loop.Error();
    EXPECT_TRUE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Session().Message(), "车辆改造舱已打开：选择零件后在大画布中安装");

    ASSERT_TRUE(loop.Press("收起  →")) << loop.Error();
    EXPECT_FALSE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Session().Message(), "车辆改造舱已收起");
    EXPECT_NE(loop.Find("打开车辆改造舱  ←"), nullptr);
}

TEST(BuildDrawer, PartRowsAndToolButtonsChooseTheirToolAndSayHowToUseIt) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    // The cases run in one loop, each with the tool of the case before it still chosen. The frame
    // row comes last, when Delete is in hand, so its press has to change the tool and cannot pass
    // on whatever tool the editor starts with.
    const struct {
        const char* text;
        BuildTool tool;
        const char* message;
    } cases[] = {
        {"小型轮组", BuildTool::SmallWheel, "拖到车架接口；出现蓝色连接线和“松手安装”时松手"},
        {"大型轮组", BuildTool::LargeWheel, "大型轮组更重，但越障能力更强"},
        {"动力模块", BuildTool::Engine, "拖到车架接口；动力箭头显示车辆前进方向"},
        {"移动部件", BuildTool::Move, "拖动轮胎、发动机或蓝色车架端点进行调整"},
        {"删除部件", BuildTool::Delete, "点击要删除的轮胎、发动机或车架梁"},
        {"车架模块", BuildTool::Frame, "智能校正：一次拖出一根直梁，角度 15°、长度 0.25m 吸附，端点优先连接"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(loop.Press(c.text)) << loop.Error();
        EXPECT_EQ(editor.Panels().tool, c.tool) << c.text;
        EXPECT_EQ(editor.Session().Message(), c.message) << c.text;
    }
    // The chosen row and tool button show as chosen.
    ASSERT_TRUE(loop.Press("删除部件"));
    // The loop above ended on Frame, so this style comes from the press just made. Checking a
    // second, unchosen button as well catches a style that is stuck on for both.
    EXPECT_EQ(loop.Find("删除部件")->styleName, "toolSelectedStyle");
    EXPECT_EQ(loop.Find("移动部件")->styleName, "toolStyle");
    // View is not among the pressed cases, so its instruction is asked of the controller directly.
    EXPECT_EQ(editor.ToolInstruction(BuildTool::View), "拖动画布；滚轮或双指缩放");
}

TEST(BuildDrawer, AssistSwitchFlipsTheAssistDropsTheStrokeAndKeepsTheTool) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    // A tool other than Frame is chosen first, so a switch that also jumped back to drawing frames
    // would be noticed below.
    ASSERT_TRUE(loop.Press("动力模块"));
    // The stroke is planted straight into the frame state, without the mouse. Without these two
    // points the later check for an empty stroke would hold even if the switch dropped nothing.
    editor.Frame().SetPoints({{0.0f, 1.0f}, {1.0f, 1.0f}});

    ASSERT_TRUE(loop.Press("智能校正")) << loop.Error();
    EXPECT_FALSE(editor.Frame().SmartAssist());
    EXPECT_TRUE(editor.Frame().Points().empty()) << "the unfinished stroke is dropped";
    EXPECT_EQ(editor.Panels().tool, BuildTool::Engine);
    EXPECT_EQ(editor.Session().Message(), "自由绘制：沿手势生成多段车架，端点对齐 0.25m 网格");

    // The second press goes through another text of the same card and turns the assist from off to
    // on, so both directions of the switch are covered.
    ASSERT_TRUE(loop.Press("角度 15°  ·  长度 0.25m")) << "the whole card is the switch";
    EXPECT_TRUE(editor.Frame().SmartAssist());
    EXPECT_EQ(editor.Session().Message(),
              "智能校正：一次拖出一根直梁，角度 15°、长度 0.25m 吸附，端点优先连接");
}

TEST(BuildDrawer, ExampleUndoRedoAndClearChangeTheDesignAsOneStepEach) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();

    ASSERT_TRUE(loop.Press("示例车")) << loop.Error();
    EXPECT_EQ(editor.Session().Message(), ExampleCar::LoadedText);
    // A copy by value: undo empties the current design, and redo must then bring back one equal to
    // this.
    const EditableBlueprint example = editor.CurrentBlueprint();
    EXPECT_FALSE(example.beams.empty());
    EXPECT_EQ(example.wheels.size(), 2u);
    EXPECT_EQ(example.engines.size(), 1u);

    ASSERT_TRUE(loop.Press("撤销"));
    EXPECT_EQ(editor.Session().Message(), "已撤销");
    // One undo has to remove every beam. Had the example been recorded part by part, a single undo
    // would take off only the last part and leave beams behind.
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    ASSERT_TRUE(loop.Press("重做"));
    EXPECT_EQ(editor.Session().Message(), "已重做");
    EXPECT_EQ(editor.CurrentBlueprint(), example);
    // With nothing to bring back, redo still says what it did.
    ASSERT_TRUE(loop.Press("重做"));
    EXPECT_EQ(editor.Session().Message(), "已重做");
    EXPECT_EQ(editor.CurrentBlueprint(), example);

    ASSERT_TRUE(loop.Press("清空"));
    EXPECT_EQ(editor.Session().Message(), "已清空：从车架开始");
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    EXPECT_EQ(*loop.Progress().LoadBlueprint(1), editor.CurrentBlueprint()) << "stored at once";
    // Read after the first clear, which is an edit of its own, so the comparison below measures
    // the second clear alone.
    const std::size_t depth = editor.Session().History().UndoDepth();
    ASSERT_TRUE(loop.Press("清空"));
    EXPECT_EQ(editor.Session().Message(), "当前已经是空的");
    EXPECT_EQ(editor.Session().History().UndoDepth(), depth) << "an empty design is left as it is";
}

TEST(BuildDrawer, ShareThenImportBringsTheCarBackAsOneEditAndABadCodeIsRefusedWhole) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    // This is the clipboard the drawer's buttons work on, so the test can read what sharing wrote
    // and plant texts for the import to find.
    host::Clipboard& clipboard = loop.Stepper().GetClipboard();
    // A headless run keeps a clipboard of its own, empty until the player shares.
    ASSERT_TRUE(loop.Press("导入")) << loop.Error();
    EXPECT_EQ(editor.Session().Message(), DesignShare::EmptyText);
    // An import that finds no text adds no history step, so the player has nothing pointless to
    // undo.
    EXPECT_EQ(editor.Session().History().UndoDepth(), 0u);

    ASSERT_TRUE(loop.Press("示例车"));
    const EditableBlueprint example = editor.CurrentBlueprint();
    ASSERT_TRUE(loop.Press("分享")) << loop.Error();
    const std::optional<std::string> code = clipboard.Text();
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->starts_with("VT1.")) << *code;
    EXPECT_EQ(editor.Session().Message(), "分享码已复制：" + *code);
    EXPECT_TRUE(loop.Shows(*code)) << "the code is on screen";

    ASSERT_TRUE(loop.Press("清空"));
    // Taken after the clear, so the single step counted below belongs to the import and to nothing
    // before it.
    const std::size_t depth = editor.Session().History().UndoDepth();
    ASSERT_TRUE(loop.Press("导入"));
    EXPECT_EQ(editor.Session().Message(), DesignShare::ImportedText);
    EXPECT_EQ(editor.Session().History().UndoDepth(), depth + 1);
    // The match is judged on the runtime form of both designs; equality of the editable blueprints
    // is not demanded here, unlike the undo and redo checks, which compare the same design with
    // itself.
    EXPECT_EQ(editor.CurrentBlueprint().ToRuntime(), example.ToRuntime());
    EXPECT_EQ(*loop.Progress().LoadBlueprint(1), editor.CurrentBlueprint()) << "stored at once";
    ASSERT_TRUE(loop.Press("撤销"));
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    // Redo puts the car back so the refusals below have a design with beams to preserve. Against
    // an empty design, an import that wiped it would go unnoticed.
    ASSERT_TRUE(loop.Press("重做"));

    // A damaged paste and a car this level cannot launch leave the design and its history as they are.
    const EditableBlueprint before = editor.CurrentBlueprint();
    const std::size_t kept = editor.Session().History().UndoDepth();
    // Only the last six characters are cut. The opening of the code stays, so the text still looks
    // like a share code and has to be refused for what follows.
    const std::string damaged = code->substr(0, code->size() - 6);
    // The opposite case: a complete code for a design without parts. It can be read, so the
    // refusal comes from the level's demands and names the missing beam.
    const std::string emptyCar = *DesignShare::Code(EditableBlueprint{}, 1).code;
    const std::pair<std::string, std::string> refused[] = {
        {damaged, "分享码不完整或已损坏，请重新复制"},
        {emptyCar, "分享的车辆不适合本关：至少画一根车架梁"},
    };
    // The two expected messages differ, so the second round cannot pass on the message left by the
    // first. Blueprint and undo depth are both compared, since a refused import could restore the
    // design and still leave a step behind.
    for (const auto& [text, message] : refused) {
        clipboard.SetText(text);
        ASSERT_TRUE(loop.Press("导入"));
        EXPECT_EQ(editor.Session().Message(), message);
        EXPECT_TRUE(loop.Shows(message));
        EXPECT_EQ(editor.CurrentBlueprint(), before);
        EXPECT_EQ(editor.Session().History().UndoDepth(), kept);
    }
}

TEST(BuildDrawer, LaunchIsOfferedOnlyForACleanDesignAndStartsTheRun) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    // An empty design: a box that says what is missing, not a button.
    const host::GuiDrawRecord* refused = loop.Find("还不能发车\n先画一根车架");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->kind, host::GuiElementKind::Box);
    EXPECT_EQ(loop.Find(LaunchText), nullptr);
    // The centre is worked out before the click, and the box is clicked with the raw mouse, so the
    // claim that no run starts rests on a real press and release at the place where the launch
    // control is shown.
    const host::Vec2 centre{refused->rect.x + refused->rect.width / 2.0f,
                            refused->rect.y + refused->rect.height / 2.0f};
    loop.MouseDown(centre);
    loop.MouseUp(centre);
    EXPECT_FALSE(editor.IsSimulating());

    ASSERT_TRUE(loop.Press("示例车"));
    const host::GuiDrawRecord* launch = loop.Find(LaunchText);
    ASSERT_NE(launch, nullptr);
    // The kind is what tells the two states apart: a box while the design is refused, a button
    // once it is clean.
    EXPECT_EQ(launch->kind, host::GuiElementKind::Button);
    EXPECT_FALSE(loop.Shows("还不能发车"));

    ASSERT_TRUE(loop.Press(LaunchText));
    EXPECT_TRUE(editor.IsSimulating());
    EXPECT_EQ(editor.Session().Message(), "模拟中：观察结构、重心与通过能力");
    EXPECT_FALSE(loop.Shows("车辆改造舱")) << "no drawer during a run";
}

TEST(BuildDrawer, AdviceRowAsksForTestedChangesShowsTheSearchAndTakesTheChangeAsOneStep) {
    // The two window sizes give two layouts of the same row, so the whole course from request to
    // accepted change is run once in each.
    for (const host::SizeInt size : {host::SizeInt{1280, 720}, host::SizeInt{1920, 1080}}) {
        SCOPED_TRACE(size.width);
        // The example car sits on level 4's step: the search finds a change that wins.
        test::EditorGuiLoop loop(4, size);
        S1BuildEditorController& editor = loop.Controller();
        ASSERT_TRUE(loop.Press("载入示例车")) << loop.Error();
        const host::GuiDrawRecord* ask = loop.Find("试验小改动");
        ASSERT_NE(ask, nullptr) << "the row shows under the utilities";
        // At 1280×720 the panel has no room for the row's text card: the button joins the share row.
        const bool card = size.width == 1920;
        const host::Rect drawer = loop.Find("车辆改造舱")->rect;
        const host::Rect dockRow = loop.Find(LaunchText)->rect;
        // Screen y grows downwards, so these bounds read: below the utility buttons, above the
        // dock row, and to the right of the drawer's title edge.
        EXPECT_GT(ask->rect.y, loop.Find("清空")->rect.YMax());
        EXPECT_LT(ask->rect.YMax(), dockRow.y) << "inside the panel, above the dock";
        EXPECT_GT(ask->rect.x, drawer.x);

        // A separate copy, because it must still show the old design after the search has tried
        // its changes.
        const EditableBlueprint before = editor.CurrentBlueprint().Clone();
        ASSERT_TRUE(loop.Press("试验小改动")) << loop.Error();
        EXPECT_TRUE(editor.Advice().Searching());
        // The press changes the state; a frame has to be drawn before the new texts can be found.
        loop.Frames(1);
        // With the card, the button carries a fixed text and the card's line tells of the
        // progress. Without it, the button's own text has to hold the count.
        EXPECT_TRUE(card ? loop.Find("试验中…") != nullptr : loop.Shows("试验中 ")) << "the count shows";
        EXPECT_EQ(loop.Shows("正在试验小改动："), card);
        // The search runs across frames. The limit of 60 × 60 = 3600 frames keeps a search that
        // never ends from hanging the test: the loop stops and the assertion below fails instead.
        for (int i = 0; i < 60 * 60 && editor.Advice().Searching(); ++i)
            loop.Frames(1);
        ASSERT_NE(editor.Advice().Suggestion(), nullptr);
        loop.Frames(1);
        EXPECT_EQ(loop.Shows(editor.Advice().AdviceLine()), card);
        EXPECT_EQ(editor.CurrentBlueprint(), before) << "nothing changes until the player takes it";

        const std::size_t undo = editor.Session().History().UndoDepth();
        // Copied before the press, since taking the change ends this suggestion and the row goes
        // back to offering a new search.
        const EditableBlueprint suggested = editor.Advice().Suggestion()->Clone();
        ASSERT_TRUE(loop.Press("采用改动")) << loop.Error();
        EXPECT_EQ(editor.CurrentBlueprint(), suggested);
        EXPECT_EQ(editor.Session().History().UndoDepth(), undo + 1);
        // Only the opening of the message is checked; the rest depends on which change the search
        // found.
        EXPECT_NE(editor.Session().Message().find("已采用建议："), std::string::npos);
        loop.Frames(1);
        EXPECT_NE(loop.Find("试验小改动"), nullptr) << "the new design may be searched again";
    }
}

TEST(BuildDrawer, NextRequirementNamesTheMostUrgentMissingPart) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    BlueprintHistory& history = editor.Session().History();
    const BuildRules& rules = editor.Session().Rules();
    const S0PrototypeConfig& config = editor.Session().Config();
    // Edits go straight into the history, without the drawer, so the design can be built one part
    // at a time. The frame drawn afterwards brings the launch control up to date. A failed
    // assertion in here leaves only this lambda, and the test itself goes on.
    auto edit = [&](auto mutation) {
        ASSERT_TRUE(history.Execute(mutation));
        loop.Frames(1);
    };

    // A level beam from x = -1 to x = 1 gives an end for each of the two wheels and a middle for
    // the engine, all at height 1.5.
    edit([&](EditableBlueprint& b) {
        return BlueprintOperations::AddSegment(b, {-1.0f, 1.5f}, {1.0f, 1.5f}, rules);
    });
    EXPECT_EQ(editor.NextRequirement(), "还需 2 个轮胎");
    EXPECT_NE(loop.Find("还不能发车\n还需 2 个轮胎"), nullptr);
    edit([&](EditableBlueprint& b) {
        return BlueprintOperations::AddWheel(b, {-1.0f, 1.5f}, WheelSize::Small, rules, &config);
    });
    // The number counts what is still missing: 2 wheels with none fitted, 1 after the first. The
    // engine is missing all along but is named only once the wheels are complete.
    EXPECT_EQ(editor.NextRequirement(), "还需 1 个轮胎");
    edit([&](EditableBlueprint& b) {
        return BlueprintOperations::AddWheel(b, {1.0f, 1.5f}, WheelSize::Small, rules, &config);
    });
    EXPECT_EQ(editor.NextRequirement(), "还需 1 个发动机");
    edit([&](EditableBlueprint& b) { return BlueprintOperations::AddEngine(b, {0.0f, 1.5f}, rules); });
    // With no part missing, the text falls back to a general one, and the launch button takes the
    // place of the refusal.
    EXPECT_EQ(editor.NextRequirement(), "检查车辆");
    EXPECT_NE(loop.Find(LaunchText), nullptr);
}

TEST(BuildDrawer, MaterialLineCountsPartsAndNamesWhatIsOverTheLimits) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    const BuildRules& rules = editor.Session().Rules();
    // The limits come from the session's rules, so the expected line follows them; only the zeros
    // of the empty design are fixed.
    EXPECT_TRUE(loop.Shows(Format("材料  ·  梁 0/{0}   节点 0/{1}   轮胎 0/{2}   发动机 0/{3}",
                                  {rules.maxBeams, rules.maxNodes, rules.maxWheels, rules.maxEngines})));
    ASSERT_TRUE(loop.Press("示例车"));
    const EditableBlueprint& car = editor.CurrentBlueprint();
    EXPECT_TRUE(loop.Shows(Format("材料  ·  梁 {0}/{1}   节点 {2}/{3}   轮胎 2/{4}   发动机 1/{5}",
                                  {car.beams.size(), rules.maxBeams, car.nodes.size(), rules.maxNodes,
                                   rules.maxWheels, rules.maxEngines})));
    // Both wheels of the example are small, so the small row counts 2 and the large row stays at
    // 0.
    EXPECT_TRUE(loop.Shows("已装 2  ·  轻巧  ·  8 C"));
    EXPECT_TRUE(loop.Shows("已装 0  ·  越障强  ·  14 C"));

    // Over a count only.
    editor.Session().Rules().maxBeams = 2;
    // Undo and redo end on the same car, but pass through two changes of the design after the
    // limit was lowered. Altering a rule is not itself an edit.
    ASSERT_TRUE(loop.Press("撤销"));
    ASSERT_TRUE(loop.Press("重做"));
    EXPECT_TRUE(loop.Shows("材料数量超过关卡上限"));
    EXPECT_NE(loop.Find("!"), nullptr);
    // Over the budget as well: the cost wins.
    const float cost =
        BlueprintMetricsCalculator::Calculate(editor.CurrentBlueprint().ToRuntime(), {}).Cost();
    // The budget is derived from the measured cost, so the excess is 2.0 whatever the parts cost.
    // A cost of 60.4, for instance, would give a budget of 58.4 and show as 60.4/58.
    editor.Session().Rules().budget = cost - 2.0f;
    ASSERT_TRUE(loop.Press("撤销"));
    ASSERT_TRUE(loop.Press("重做"));
    EXPECT_TRUE(loop.Shows(Format("材料超出  2.0 C  ·  当前 {0:F1}/{1:F0} C", {cost, cost - 2.0f})));
    // The beam limit is still 2, so both limits are broken here and only the cost may be named.
    EXPECT_FALSE(loop.Shows("材料数量超过关卡上限"));
}

} // namespace
} // namespace game

namespace game {
namespace {

// Only wheels and engines come out of the drawer by dragging. A drag from the frame row or a tool,
// released on the canvas, says why nothing came out and changes nothing.
TEST(BuildDrawer, ADragFromARowThatIsNotAPartSaysWhyNothingCameOut) {
    const struct {
        const char* row;
        const char* message;
    } cases[] = {
        {"车架模块", S1BuildEditorController::NotDraggedFrameText},
        {"移动部件", S1BuildEditorController::NotDraggedToolText},
        {"删除部件", S1BuildEditorController::NotDraggedToolText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A fresh loop for each row, so neither the message nor the design can be left over from
        // the drag before.
        test::EditorGuiLoop loop(1, {1280, 720});
        ASSERT_TRUE(loop.Press("开始自由绘制")) << loop.Error();
        const host::GuiDrawRecord* row = loop.Find(c.row);
        ASSERT_NE(row, nullptr);
        const host::Vec2 from{row->rect.x + row->rect.width / 2.0f, row->rect.y + row->rect.height / 2.0f};
        const EditableBlueprint before = loop.Controller().CurrentBlueprint().Clone();
        loop.MouseDown(from);
        // Eight moves of 60 pixels carry the pointer 480 to the left, off the drawer and onto the
        // canvas. The release uses the same 480, so it happens exactly where the last move ended.
        for (int i = 1; i <= 8; ++i)
            loop.MouseMove({from.x - 60.0f * static_cast<float>(i), from.y});
        loop.MouseUp({from.x - 480.0f, from.y});
        EXPECT_EQ(loop.Controller().Session().Message(), c.message);
        EXPECT_EQ(loop.Controller().CurrentBlueprint(), before);
    }
    // A stroke begun on the canvas is no drag from the drawer: it draws.
    test::EditorGuiLoop loop(1, {1280, 720});
    // No tool is pressed after this, yet the stroke below leaves a beam: the frame tool is in hand
    // once free drawing has begun.
    ASSERT_TRUE(loop.Press("开始自由绘制")) << loop.Error();
    loop.MouseDown({300.0f, 400.0f});
    loop.MouseMove({400.0f, 400.0f});
    loop.MouseUp({500.0f, 400.0f});
    EXPECT_NE(loop.Controller().Session().Message(), S1BuildEditorController::NotDraggedFrameText);
    EXPECT_FALSE(loop.Controller().CurrentBlueprint().beams.empty());
}

} // namespace
} // namespace game
