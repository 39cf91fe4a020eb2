<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>pf::AboutBox</name>
    <message>
        <source>Product: %1</source>
        <translation>产品：%1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Author: the Pullface developers</source>
        <translation>作者：Pullface 开发者</translation>
    </message>
    <message>
        <source>Release date: %1</source>
        <translation>发布日期：%1</translation>
    </message>
    <message>
        <source>Publisher: the Pullface project</source>
        <translation>发行者：Pullface 项目</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>网站：</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>支持：</translation>
    </message>
    <message>
        <source>Webmaster:</source>
        <translation>网站管理员：</translation>
    </message>
    <message>
        <source>Technical support:</source>
        <translation>技术支持：</translation>
    </message>
    <message>
        <source>Sales:</source>
        <translation>销售：</translation>
    </message>
    <message>
        <source>Built-in sample picture:</source>
        <translation>内置示例图片：</translation>
    </message>
    <message>
        <source>Photo &apos;friends&apos; by Aitzol Berasategi, 2018, CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/); cropped and scaled.</source>
        <translation>照片“friends”，作者 Aitzol Berasategi，2018 年，CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)；经过裁剪和缩放。</translation>
    </message>
    <message>
        <source>Pullface is free software under the GNU General Public License, version 2 or later.</source>
        <translation>Pullface 是自由软件，依据 GNU 通用公共许可证第 2 版或更高版本发布。</translation>
    </message>
    <message>
        <source>Decoder sandbox: %1</source>
        <translation>解码器沙箱：%1</translation>
    </message>
    <message>
        <source>About us</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Have fun with it!</source>
        <translation>祝您玩得开心！</translation>
    </message>
</context>
<context>
    <name>pf::Dialogs</name>
    <message>
        <source>JPEG quality (1 to 100):</source>
        <translation>JPEG 质量（1 到 100）：</translation>
    </message>
</context>
<context>
    <name>pf::EditCommands</name>
    <message>
        <source>Finding the faces</source>
        <translation>正在查找人脸</translation>
    </message>
    <message>
        <source>No face was found in the picture. The one-click caricature needs a face looking at the camera, whole and not too small.</source>
        <translation>图片中没有找到人脸。一键漫画需要一张正对镜头、完整且不太小的脸。</translation>
    </message>
    <message>
        <source>1 face changed.</source>
        <translation>已改变 1 张脸。</translation>
    </message>
    <message>
        <source>%1 faces changed.</source>
        <translation>已改变 %1 张脸。</translation>
    </message>
    <message>
        <source>The caricature changed no pixel: the face is too small for this strength.</source>
        <translation>漫画没有改变任何像素：对这个强度来说，脸太小了。</translation>
    </message>
</context>
<context>
    <name>pf::Editor</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>发生了意外错误。</translation>
    </message>
    <message>
        <source>a picture</source>
        <translation>一张图片</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Pullface ended without saving the changes to %1 the last time it ran. They were kept at %2. Do you want to recover them?</source>
        <translation>Pullface 上次运行时未保存对%1的更改就结束了。这些更改已于 %2 保留下来。要恢复它们吗？</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>恢复(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>丢弃(&amp;D)</translation>
    </message>
    <message>
        <source>The changes could not be recovered. Reason: %1</source>
        <translation>无法恢复这些更改。原因：%1</translation>
    </message>
</context>
<context>
    <name>pf::FileCommands</name>
    <message>
        <source>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;All files (*)</source>
        <translation>所有图片 (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>正在打开 %1</translation>
    </message>
    <message>
        <source>Opening cancelled: the picture is as it was.</source>
        <translation>已取消打开：图片保持原样。</translation>
    </message>
    <message>
        <source>Error in the input picture. %1</source>
        <translation>输入图片有错误。%1</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>正在保存 %1</translation>
    </message>
    <message>
        <source>the picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1? They are lost if you don&apos;t save them.</source>
        <translation>要保存对%1的更改吗？如果不保存，这些更改将会丢失。</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>不保存(&amp;D)</translation>
    </message>
</context>
<context>
    <name>pf::Helpers</name>
    <message>
        <source>%1 stopped unexpectedly</source>
        <translation>%1 意外停止</translation>
    </message>
    <message>
        <source>%1 did not find a file it was given</source>
        <translation>%1 找不到交给它的文件</translation>
    </message>
    <message>
        <source>no %1 is set up on this computer</source>
        <translation>这台电脑上没有设置%1</translation>
    </message>
    <message>
        <source>the %1 failed to start</source>
        <translation>%1启动失败</translation>
    </message>
    <message>
        <source>%1 may not read a file it was given</source>
        <translation>%1 无权读取交给它的文件</translation>
    </message>
    <message>
        <source>%1 ended with exit code %2</source>
        <translation>%1 结束，退出码为 %2</translation>
    </message>
    <message>
        <source>%1 is not installed (it comes with xdg-utils)</source>
        <translation>%1 没有安装（它随 xdg-utils 提供）</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <translation>无法启动 %1（%2）</translation>
    </message>
    <message>
        <source>mail program</source>
        <translation>邮件程序</translation>
    </message>
</context>
<context>
    <name>pf::JobStatus</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Stop opening (Esc)</source>
        <translation>停止打开 (Esc)</translation>
    </message>
    <message>
        <source>Waiting for &quot;%1&quot; to finish...</source>
        <translation>正在等待“%1”完成……</translation>
    </message>
    <message>
        <source>%1...</source>
        <translation>%1……</translation>
    </message>
</context>
<context>
    <name>pf::Jobs</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>发生了意外错误。</translation>
    </message>
    <message>
        <source>bulge under a spherical dome</source>
        <translation>在球形圆顶下膨胀</translation>
    </message>
    <message>
        <source>pinch under a spherical dome</source>
        <translation>在球形圆顶下收缩</translation>
    </message>
    <message>
        <source>stretch vertically</source>
        <translation>垂直拉伸</translation>
    </message>
    <message>
        <source>squeeze vertically</source>
        <translation>垂直挤压</translation>
    </message>
    <message>
        <source>stretch horizontally</source>
        <translation>水平拉伸</translation>
    </message>
    <message>
        <source>squeeze horizontally</source>
        <translation>水平挤压</translation>
    </message>
    <message>
        <source>twist clockwise</source>
        <translation>顺时针扭转</translation>
    </message>
    <message>
        <source>twist anticlockwise</source>
        <translation>逆时针扭转</translation>
    </message>
    <message>
        <source>push the picture along a stroke</source>
        <translation>沿笔画推动图片</translation>
    </message>
    <message>
        <source>pen drawing</source>
        <translation>钢笔描画</translation>
    </message>
    <message>
        <source>pencil drawing</source>
        <translation>铅笔描画</translation>
    </message>
    <message>
        <source>remove red eyes and specks (3 x 3 median)</source>
        <translation>消除红眼和斑点（3 x 3 中值）</translation>
    </message>
    <message>
        <source>one white eraser spot</source>
        <translation>一个白色橡皮擦点</translation>
    </message>
</context>
<context>
    <name>pf::MainWindow</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>图片大小</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>One-click caricature</source>
        <translation>一键漫画</translation>
    </message>
    <message>
        <source>Tools panel</source>
        <translation>工具面板</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>F.A.Q.</source>
        <translation>F.A.Q.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Select the crop area</source>
        <translation>选择剪切区域</translation>
    </message>
    <message>
        <source>Crop to the selection</source>
        <translation>剪切选区</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>E-mail to a friend</source>
        <translation>电邮给朋友</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>The language changes when Pullface starts again.</source>
        <translation>语言将在 Pullface 下次启动时更改。</translation>
    </message>
    <message>
        <source>Closing once the work under way is done...</source>
        <translation>正在进行的工作完成后关闭……</translation>
    </message>
</context>
<context>
    <name>pf::PictureSizeDialog</name>
    <message>
        <source>Please input a valid integer value.</source>
        <translation>请输入有效的整数值。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>“%1”不是有效的整数值。</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>图片大小</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>保持高宽比</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and 256 megapixels.</source>
        <translation>%1 x %2 像素的图片太大：每边最多 32767 像素，总共最多 2.56 亿像素。</translation>
    </message>
    <message>
        <source>Resizing to %1 x %2</source>
        <translation>正在调整大小为 %1 x %2</translation>
    </message>
</context>
<context>
    <name>pf::PrintMailCommands</name>
    <message>
        <source>Printing</source>
        <translation>正在打印</translation>
    </message>
    <message>
        <source>The printer could not start the print job.</source>
        <translation>打印机无法开始打印作业。</translation>
    </message>
    <message>
        <source>The print job failed.</source>
        <translation>打印作业失败。</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot; for the mail attachment.</source>
        <translation>无法为邮件附件创建文件夹“%1”。</translation>
    </message>
    <message>
        <source>Preparing the e-mail</source>
        <translation>正在准备电子邮件</translation>
    </message>
    <message>
        <source>Tell you a great software--Pullface.</source>
        <translation>告诉你一个好软件——Pullface。</translation>
    </message>
    <message>
        <source>Hello!</source>
        <translation>你好！</translation>
    </message>
    <message>
        <source>It is a good software. The download link is folows:</source>
        <translation>这是一个好软件。下载链接如下：</translation>
    </message>
    <message>
        <source>Please try it. It would give you happiness!</source>
        <translation>请试一试，它会给你带来快乐！</translation>
    </message>
    <message>
        <source>Good luck!</source>
        <translation>祝你好运！</translation>
    </message>
    <message>
        <source>The mail program could not be opened. The picture is saved as &quot;%1&quot;: attach it to a message by hand. Reason: %2.</source>
        <translation>无法打开邮件程序。图片已保存为“%1”：请手动将它附加到邮件中。原因：%2。</translation>
    </message>
    <message>
        <source>web browser</source>
        <translation>网页浏览器</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; could not be opened. Reason: %3.</source>
        <translation>无法打开%1“%2”。原因：%3。</translation>
    </message>
    <message>
        <source>web page</source>
        <translation>网页</translation>
    </message>
    <message>
        <source>F.A.Q. page</source>
        <translation>F.A.Q. 页面</translation>
    </message>
    <message>
        <source>Preparing the printer</source>
        <translation>正在准备打印机</translation>
    </message>
</context>
<context>
    <name>pf::Recovery</name>
    <message>
        <source>Cannot keep a recovery copy of the picture: not enough memory.</source>
        <translation>无法保留图片的恢复副本：内存不足。</translation>
    </message>
    <message>
        <source>No recovery copy of the picture could be written. %1</source>
        <translation>无法写入图片的恢复副本。%1</translation>
    </message>
</context>
<context>
    <name>pf::SelectionCommands</name>
    <message>
        <source>Nothing to paste: the clipboard holds no picture.</source>
        <translation>没有可粘贴的内容：剪贴板中没有图片。</translation>
    </message>
</context>
<context>
    <name>pf::ToolsPanel</name>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Preparing the sketch tools</source>
        <translation>正在准备素描工具</translation>
    </message>
    <message>
        <source>Select the crop area </source>
        <translation>选择剪切区域 </translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>光标</translation>
    </message>
    <message>
        <source>Pen pressure:</source>
        <translation>钢笔压制:</translation>
    </message>
    <message>
        <source>Pencil contrast:</source>
        <translation>铅笔对比:</translation>
    </message>
    <message>
        <source>Eraser thickness:</source>
        <translation>橡皮擦厚度:</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>强度</translation>
    </message>
    <message>
        <source>Caricature strength</source>
        <translation>漫画强度</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>膨胀</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>收缩</translation>
    </message>
    <message>
        <source>Twist right</source>
        <translation>右旋</translation>
    </message>
    <message>
        <source>Twist left</source>
        <translation>左旋</translation>
    </message>
    <message>
        <source>Smear</source>
        <translation>涂抹</translation>
    </message>
    <message>
        <source>Pen drawing</source>
        <translation>钢笔描画</translation>
    </message>
    <message>
        <source>Pencil drawing</source>
        <translation>铅笔描画</translation>
    </message>
    <message>
        <source>Remove red eye</source>
        <translation>消除红眼</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Spherical</source>
        <translation>球形</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>  == Follow-up drawing ==    </source>
        <translation>  == 后续描画 ==    </translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>扭曲</translation>
    </message>
    <message>
        <source>Spiral</source>
        <translation>螺旋</translation>
    </message>
    <message>
        <source>Sketch</source>
        <translation>素描</translation>
    </message>
    <message>
        <source>Caricature</source>
        <translation>一键漫画</translation>
    </message>
    <message>
        <source>Find every face and exaggerate it in one click (Ctrl+K)</source>
        <translation>找到每张脸，一键夸张 (Ctrl+K)</translation>
    </message>
</context>
<context>
    <name>pf::WorkArea</name>
    <message>
        <source>Make funny photo</source>
        <translation>Make funny photo</translation>
    </message>
    <message>
        <source>Click or Keep Down</source>
        <translation>Click or Keep Down</translation>
    </message>
    <message>
        <source>Keep Down and move</source>
        <translation>Keep Down and move</translation>
    </message>
</context>
</TS>
