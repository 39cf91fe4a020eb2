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
    <name>pf::BatchDialog</name>
    <message>
        <source>Applying the steps to %1</source>
        <translation>正在将步骤应用到 %1</translation>
    </message>
    <message>
        <source>Apply steps to pictures</source>
        <translation>将步骤应用到图片</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>步骤</translation>
    </message>
    <message>
        <source>What I did to this picture</source>
        <translation>我对这张图片所做的</translation>
    </message>
    <message>
        <source>A steps file:</source>
        <translation>步骤文件：</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Add pictures…</source>
        <translation>添加图片…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Each picture&apos;s own type (PNG when it can&apos;t be written)</source>
        <translation>每张图片原来的类型（无法写入时为 PNG）</translation>
    </message>
    <message>
        <source>Replace files that are already there</source>
        <translation>替换已有的文件</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Steps files (*.txt);;All files (*)</source>
        <translation>步骤文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;All files (*)</source>
        <translation>所有图片 (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Nothing was started.</source>
        <translation>没有开始任何处理。</translation>
    </message>
    <message>
        <source>Choose the steps file, or the steps done to this picture.</source>
        <translation>请选择步骤文件，或对这张图片所做的步骤。</translation>
    </message>
    <message>
        <source>The steps file can&apos;t be used: %1</source>
        <translation>无法使用该步骤文件：%1</translation>
    </message>
    <message>
        <source>Add the pictures to apply the steps to.</source>
        <translation>请添加要应用步骤的图片。</translation>
    </message>
    <message>
        <source>Choose the folder the results go to.</source>
        <translation>请选择保存结果的文件夹。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; can&apos;t be made.</source>
        <translation>无法创建文件夹“%1”。</translation>
    </message>
    <message>
        <source>Applying the steps…</source>
        <translation>正在应用步骤…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancelling: the pictures under way are finished, no other is started…</source>
        <translation>正在取消：处理中的图片会完成，其余的不再开始…</translation>
    </message>
    <message>
        <source>Apply steps to pictures: %1 of %2</source>
        <translation>将步骤应用到图片：%1 / %2</translation>
    </message>
    <message>
        <source>%1 of %2 pictures written to %3.</source>
        <translation>已将 %2 张图片中的 %1 张写入 %3。</translation>
    </message>
    <message>
        <source>Cancelled: %1 not started.</source>
        <translation>已取消：%1 张未开始。</translation>
    </message>
    <message>
        <source>%1 failed:</source>
        <translation>%1 张失败：</translation>
    </message>
    <message>
        <source>and %1 more.</source>
        <translation>另有 %1 张。</translation>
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
    <message>
        <source>Changing the faces</source>
        <translation>正在调整脸部</translation>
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
    <name>pf::Face</name>
    <message>
        <source>The face landmark model %1 cannot be read (install the libdlib-data package).</source>
        <translation>无法读取人脸特征点模型 %1（请安装 libdlib-data 软件包）。</translation>
    </message>
    <message>
        <source>The file %1 is not a model of the 68 face landmarks.</source>
        <translation>文件 %1 不是 68 个人脸特征点的模型。</translation>
    </message>
</context>
<context>
    <name>pf::FaceDialog</name>
    <message>
        <source>Eye size</source>
        <translation>眼睛大小</translation>
    </message>
    <message>
        <source>Eye distance</source>
        <translation>眼距</translation>
    </message>
    <message>
        <source>Eye tilt</source>
        <translation>眼角倾斜</translation>
    </message>
    <message>
        <source>Nose width</source>
        <translation>鼻子宽度</translation>
    </message>
    <message>
        <source>Nose length</source>
        <translation>鼻子长度</translation>
    </message>
    <message>
        <source>Mouth width</source>
        <translation>嘴巴宽度</translation>
    </message>
    <message>
        <source>Smile</source>
        <translation>微笑</translation>
    </message>
    <message>
        <source>Jaw width</source>
        <translation>下颌宽度</translation>
    </message>
    <message>
        <source>Chin length</source>
        <translation>下巴长度</translation>
    </message>
    <message>
        <source>Forehead height</source>
        <translation>额头高度</translation>
    </message>
    <message>
        <source>Caricature</source>
        <translation>漫画</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>脸部调整</translation>
    </message>
    <message>
        <source>Face:</source>
        <translation>脸:</translation>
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
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>All faces</source>
        <translation>所有脸</translation>
    </message>
    <message>
        <source>Face %1</source>
        <translation>第 %1 张脸</translation>
    </message>
    <message>
        <source>Finding faces…</source>
        <translation>正在查找脸部…</translation>
    </message>
    <message>
        <source>No face was found in the picture. The face sliders need a face looking at the camera, whole and not too small.</source>
        <translation>图片中没有找到脸。脸部滑块需要一张正对镜头、完整且不太小的脸。</translation>
    </message>
    <message>
        <source>Click a face in the picture to change only that one.</source>
        <translation>点击图片中的一张脸，只调整这张脸。</translation>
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
    <name>pf::Files</name>
    <message>
        <source>the picture is empty</source>
        <translation>图片是空的</translation>
    </message>
    <message>
        <source>the picture is larger than a %1 can hold (%2 x %3 pixels)</source>
        <translation>图片超出了%1所能容纳的大小（%2 x %3 像素）</translation>
    </message>
    <message>
        <source>bitmap file</source>
        <translation>位图文件</translation>
    </message>
    <message>
        <source>the file has %1 bytes</source>
        <translation>文件有 %1 字节</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the program&apos;s picture decoder %2.</source>
        <translation>无法打开“%1”：程序的图片解码器%2。</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the file is too complex or damaged to be read%2.</source>
        <translation>无法打开“%1”：文件过于复杂或已损坏，无法读取%2。</translation>
    </message>
    <message>
        <source>Opening &quot;%1&quot; was cancelled.</source>
        <translation>已取消打开“%1”。</translation>
    </message>
    <message>
        <source>(%1) is not installed</source>
        <translation>（%1）没有安装</translation>
    </message>
    <message>
        <source>cannot be started (%1)</source>
        <translation>无法启动（%1）</translation>
    </message>
    <message>
        <source>(%1) cannot be started (%2)</source>
        <translation>（%1）无法启动（%2）</translation>
    </message>
    <message>
        <source>reading it took too long</source>
        <translation>读取时间过长</translation>
    </message>
    <message>
        <source>reading it needs too much memory</source>
        <translation>读取需要的内存过多</translation>
    </message>
    <message>
        <source>cannot be started</source>
        <translation>无法启动</translation>
    </message>
    <message>
        <source>the file changed while it was opened</source>
        <translation>文件在打开期间被改动了</translation>
    </message>
    <message>
        <source>cannot be given the picture (%1)</source>
        <translation>无法接收图片（%1）</translation>
    </message>
    <message>
        <source>none (the decoder is not installed)</source>
        <translation>无（解码器没有安装）</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>the colour masks %1, %2, %3 do not describe %4-bit pixels</source>
        <translation>颜色掩码 %1、%2、%3 不能描述 %4 位像素</translation>
    </message>
    <message>
        <source>the colour masks overlap</source>
        <translation>颜色掩码相互重叠</translation>
    </message>
    <message>
        <source>the bitmap header is incomplete</source>
        <translation>位图头不完整</translation>
    </message>
    <message>
        <source>a %1-byte bitmap header</source>
        <translation>%1 字节的位图头</translation>
    </message>
    <message>
        <source>a bitmap header of %1 bytes</source>
        <translation>%1 字节的位图头</translation>
    </message>
    <message>
        <source>the resolution of %1 by %2 pixels a metre is impossible</source>
        <translation>每米 %1 x %2 像素的分辨率不可能存在</translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels</source>
        <translation>位图为 %1 x %2 像素</translation>
    </message>
    <message>
        <source>the bitmap has %1 planes</source>
        <translation>位图有 %1 个平面</translation>
    </message>
    <message>
        <source>run-length compression with %1-bit pixels</source>
        <translation>%1 位像素的行程压缩</translation>
    </message>
    <message>
        <source>run-length compressed rows cannot be stored top-down</source>
        <translation>行程压缩的行不能自上而下存储</translation>
    </message>
    <message>
        <source>Huffman compression</source>
        <translation>霍夫曼压缩</translation>
    </message>
    <message>
        <source>colour masks with %1-bit pixels</source>
        <translation>%1 位像素的颜色掩码</translation>
    </message>
    <message>
        <source>24-bit run-length compression</source>
        <translation>24 位行程压缩</translation>
    </message>
    <message>
        <source>an embedded %1 picture</source>
        <translation>嵌入的 %1 图片</translation>
    </message>
    <message>
        <source>colour masks with alpha</source>
        <translation>带透明度的颜色掩码</translation>
    </message>
    <message>
        <source>compression method %1</source>
        <translation>压缩方法 %1</translation>
    </message>
    <message>
        <source>%1-bit pixels</source>
        <translation>%1 位像素</translation>
    </message>
    <message>
        <source>the colour masks are missing</source>
        <translation>缺少颜色掩码</translation>
    </message>
    <message>
        <source>%1 colours in the table of a %2-bit bitmap</source>
        <translation>%2 位位图的颜色表中有 %1 种颜色</translation>
    </message>
    <message>
        <source>a pixel uses colour %1 of a %2-colour table</source>
        <translation>某个像素使用了 %2 色颜色表中的第 %1 种颜色</translation>
    </message>
    <message>
        <source>the run-length data ends without its end mark</source>
        <translation>行程数据没有结束标记就结束了</translation>
    </message>
    <message>
        <source>a run goes past the end of its row</source>
        <translation>某个行程超出了所在行的末尾</translation>
    </message>
    <message>
        <source>the runs go past the last row</source>
        <translation>行程超出了最后一行</translation>
    </message>
    <message>
        <source>the run-length data is cut short</source>
        <translation>行程数据被截断</translation>
    </message>
    <message>
        <source>a jump goes past the picture</source>
        <translation>某个跳转超出了图片</translation>
    </message>
    <message>
        <source>the colour table is missing</source>
        <translation>缺少颜色表</translation>
    </message>
    <message>
        <source>%1 bytes of pixels announced, %2 present</source>
        <translation>声明的像素为 %1 字节，实际有 %2 字节</translation>
    </message>
    <message>
        <source>%1 bytes of pixels needed, %2 present</source>
        <translation>需要 %1 字节的像素，实际有 %2 字节</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of pixels, the file holds %2</source>
        <translation>文件头声明像素为 %1 字节，文件中有 %2 字节</translation>
    </message>
    <message>
        <source>an OS/2 bitmap array</source>
        <translation>OS/2 位图数组</translation>
    </message>
    <message>
        <source>it does not start with &quot;BM&quot;</source>
        <translation>它不是以“BM”开头</translation>
    </message>
    <message>
        <source>the file header is incomplete</source>
        <translation>文件头不完整</translation>
    </message>
    <message>
        <source>the header says %1 bytes, the file has %2</source>
        <translation>文件头说有 %1 字节，文件有 %2 字节</translation>
    </message>
    <message>
        <source>the pixels are said to start at byte %1</source>
        <translation>像素据称从第 %1 字节开始</translation>
    </message>
    <message>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>a bitmap&apos;s header is cut short</source>
        <translation>某个位图的头被截断</translation>
    </message>
    <message>
        <source>a bitmap&apos;s colour table is shorter than its header says</source>
        <translation>某个位图的颜色表比其头所说的短</translation>
    </message>
    <message>
        <source>an image of the directory&apos;s %1 x %2 pixels says it has %3 x %4</source>
        <translation>目录中 %1 x %2 像素的图像说它是 %3 x %4</translation>
    </message>
    <message>
        <source>compressed icon images</source>
        <translation>压缩的图标图像</translation>
    </message>
    <message>
        <source>an image needs %1 bytes, %2 present</source>
        <translation>某个图像需要 %1 字节，实际有 %2 字节</translation>
    </message>
    <message>
        <source>%1 (record %2 at byte %3)</source>
        <translation>%1（第 %3 字节处的记录 %2）</translation>
    </message>
    <message>
        <source>a record is too short for its contents</source>
        <translation>某个记录太短，容不下其内容</translation>
    </message>
    <message>
        <source>stock object %1 does not exist</source>
        <translation>库存对象 %1 不存在</translation>
    </message>
    <message>
        <source>object %1 lies outside the %2-entry table</source>
        <translation>对象 %1 超出了 %2 项的对象表</translation>
    </message>
    <message>
        <source>the polygons&apos; point counts do not add up</source>
        <translation>多边形的点数对不上</translation>
    </message>
    <message>
        <source>%1 holds an invalid character</source>
        <translation>%1含有无效字符</translation>
    </message>
    <message>
        <source>text given as glyph numbers (record at byte %1)</source>
        <translation>以字形编号给出的文字（第 %1 字节处的记录）</translation>
    </message>
    <message>
        <source>a text&apos;s characters lie outside its record</source>
        <translation>某段文字的字符超出了其记录</translation>
    </message>
    <message>
        <source>a text&apos;s spacing lies outside its record</source>
        <translation>某段文字的间距超出了其记录</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>某段文字</translation>
    </message>
    <message>
        <source>a bitmap lies outside its record</source>
        <translation>某个位图超出了其记录</translation>
    </message>
    <message>
        <source>an EMF+ record is cut short</source>
        <translation>某个 EMF+ 记录被截断</translation>
    </message>
    <message>
        <source>EMF+ record type 0x%1 does not exist</source>
        <translation>EMF+ 记录类型 0x%1 不存在</translation>
    </message>
    <message>
        <source>an EMF+ record&apos;s size is wrong</source>
        <translation>某个 EMF+ 记录的大小错误</translation>
    </message>
    <message>
        <source>a font name</source>
        <translation>某个字体名</translation>
    </message>
    <message>
        <source>the header is incomplete</source>
        <translation>文件头不完整</translation>
    </message>
    <message>
        <source>the header is not an EMF header</source>
        <translation>文件头不是 EMF 文件头</translation>
    </message>
    <message>
        <source>the header gives the picture no size</source>
        <translation>文件头没有给出图片的大小</translation>
    </message>
    <message>
        <source>the header&apos;s object table has no entries</source>
        <translation>文件头的对象表没有条目</translation>
    </message>
    <message>
        <source>the header&apos;s reference device has no size</source>
        <translation>文件头的参考设备没有大小</translation>
    </message>
    <message>
        <source>the description lies outside the header</source>
        <translation>描述超出了文件头</translation>
    </message>
    <message>
        <source>the pixel format lies outside the header</source>
        <translation>像素格式超出了文件头</translation>
    </message>
    <message>
        <source>the file ends before its end record</source>
        <translation>文件在结束记录之前就结束了</translation>
    </message>
    <message>
        <source>a record claims %1 bytes (record at byte %2)</source>
        <translation>某个记录声称有 %1 字节（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>a record is cut short</source>
        <translation>某个记录被截断</translation>
    </message>
    <message>
        <source>a second header at byte %1</source>
        <translation>第 %1 字节处有第二个文件头</translation>
    </message>
    <message>
        <source>the header counts %1 records, the file holds %2</source>
        <translation>文件头计有 %1 个记录，文件中有 %2 个</translation>
    </message>
    <message>
        <source>an embedded %1 picture is damaged (record at byte %2)</source>
        <translation>嵌入的 %1 图片已损坏（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>the metafile converter rejects it</source>
        <translation>图元文件转换器拒绝了它</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>icon</source>
        <translation>图标</translation>
    </message>
    <message>
        <source>WMF</source>
        <translation>WMF</translation>
    </message>
    <message>
        <source>EMF</source>
        <translation>EMF</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>an %1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>a %1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Cannot open %1: the file does not exist.</source>
        <translation>无法打开%1：文件不存在。</translation>
    </message>
    <message>
        <source>Cannot open %1: the picture type is unknown; the name must end in .jpg, .jpeg, .bmp, .gif, .ico, .wmf, .emf or .png.</source>
        <translation>无法打开%1：图片类型未知；文件名必须以 .jpg、.jpeg、.bmp、.gif、.ico、.wmf、.emf 或 .png 结尾。</translation>
    </message>
    <message>
        <source>Cannot open %1: the file cannot be read%2.</source>
        <translation>无法打开%1：无法读取该文件%2。</translation>
    </message>
    <message>
        <source>Cannot open %1: the file is empty.</source>
        <translation>无法打开%1：文件是空的。</translation>
    </message>
    <message>
        <source>Cannot open %1: the %2 file is truncated%3.</source>
        <translation>无法打开%1：该 %2 文件不完整%3。</translation>
    </message>
    <message>
        <source>Cannot open %1: the file is damaged or is not %2 file%3.</source>
        <translation>无法打开%1：文件已损坏，或者不是 %2 文件%3。</translation>
    </message>
    <message>
        <source>Cannot open %1: this %2 file uses a feature that is not supported%3.</source>
        <translation>无法打开%1：该 %2 文件使用了不支持的功能%3。</translation>
    </message>
    <message>
        <source>Cannot open %1: the picture is too large%2.</source>
        <translation>无法打开%1：图片太大%2。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2 files can only be drawn inside the running application.</source>
        <translation>无法打开%1：%2 文件只能在运行中的应用程序里绘制。</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled.</source>
        <translation>已取消打开%1。</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>无法保存%1：%2。</translation>
    </message>
    <message>
        <source>the picture has no pixels: %1 x %2</source>
        <translation>图片没有像素：%1 x %2</translation>
    </message>
    <message>
        <source>%1 x %2 pixels; at most %3 pixels a side and %4 pixels in all</source>
        <translation>%1 x %2 像素；每边最多 %3 像素，总共最多 %4 像素</translation>
    </message>
    <message>
        <source>a picture of %1 x %2 pixels</source>
        <translation>%1 x %2 像素的图片</translation>
    </message>
    <message>
        <source>its images</source>
        <translation>其中的图像</translation>
    </message>
    <message>
        <source>its records</source>
        <translation>其中的记录</translation>
    </message>
    <message>
        <source>the file has %1 bytes, more than %2 can need</source>
        <translation>文件有 %1 字节，超过了%2可能需要的大小</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>它是一个设备，不是文件</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>它是一个管道，不是文件</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>它是一个套接字，不是文件</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>它不是文件</translation>
    </message>
    <message>
        <source>permission is denied</source>
        <translation>权限被拒绝</translation>
    </message>
    <message>
        <source>the file has more than %1 bytes</source>
        <translation>文件超过 %1 字节</translation>
    </message>
    <message>
        <source>not enough memory to read it</source>
        <translation>内存不足，无法读取</translation>
    </message>
    <message>
        <source>the disk is full (in the folder &quot;%1&quot;)</source>
        <translation>磁盘已满（在文件夹“%1”中）</translation>
    </message>
    <message>
        <source>the disk is read-only (the folder &quot;%1&quot;)</source>
        <translation>磁盘是只读的（文件夹“%1”）</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>permission is denied in the folder &quot;%1&quot;</source>
        <translation>在文件夹“%1”中权限被拒绝</translation>
    </message>
    <message>
        <source>a folder of that name exists</source>
        <translation>已有同名的文件夹</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be made the user&apos;s own</source>
        <translation>无法让文件夹“%1”归用户所有</translation>
    </message>
    <message>
        <source>a data block is cut short</source>
        <translation>某个数据块被截断</translation>
    </message>
    <message>
        <source>it does not start with a GIF signature</source>
        <translation>它不是以 GIF 签名开头</translation>
    </message>
    <message>
        <source>the screen descriptor is incomplete</source>
        <translation>屏幕描述符不完整</translation>
    </message>
    <message>
        <source>the file ends before the first image</source>
        <translation>文件在第一个图像之前就结束了</translation>
    </message>
    <message>
        <source>an extension is cut short</source>
        <translation>某个扩展块被截断</translation>
    </message>
    <message>
        <source>the image descriptor is incomplete</source>
        <translation>图像描述符不完整</translation>
    </message>
    <message>
        <source>the first frame has no pixels: %1 x %2</source>
        <translation>第一帧没有像素：%1 x %2</translation>
    </message>
    <message>
        <source>the first frame (%1 x %2 at %3, %4) lies outside the %5 x %6 screen</source>
        <translation>第一帧（%1 x %2，位于 %3, %4）超出了 %5 x %6 的屏幕</translation>
    </message>
    <message>
        <source>the first frame has no colour table</source>
        <translation>第一帧没有颜色表</translation>
    </message>
    <message>
        <source>the first frame has no data</source>
        <translation>第一帧没有数据</translation>
    </message>
    <message>
        <source>the first frame&apos;s code size %1 is not between 1 and 8</source>
        <translation>第一帧的编码长度 %1 不在 1 到 8 之间</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>文件中没有图像</translation>
    </message>
    <message>
        <source>unknown block type 0x%1 at byte %2</source>
        <translation>第 %2 字节处有未知的块类型 0x%1</translation>
    </message>
    <message>
        <source>the file ends before the picture does</source>
        <translation>文件在图片结束之前就结束了</translation>
    </message>
    <message>
        <source>the picture data is damaged</source>
        <translation>图片数据已损坏</translation>
    </message>
    <message>
        <source>colour index %1 lies beyond the %2-colour table</source>
        <translation>颜色索引 %1 超出了 %2 色的颜色表</translation>
    </message>
    <message>
        <source>%1 scans of %2 x %3 pixels; a progressive picture this large may have at most %4</source>
        <translation>%1 次扫描，%2 x %3 像素；这么大的渐进式图片最多只能有 %4 次</translation>
    </message>
    <message>
        <source>more than %1 scans; a progressive picture may have at most %1</source>
        <translation>超过 %1 次扫描；渐进式图片最多只能有 %1 次</translation>
    </message>
    <message>
        <source>the JPEG quality %1 is not 1 to 100</source>
        <translation>JPEG 质量 %1 不在 1 到 100 之间</translation>
    </message>
    <message>
        <source>the picture cannot be encoded as JPEG (%1)</source>
        <translation>图片无法编码为 JPEG（%1）</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the drawing in this %2 file is too complex to be shown (%3).</source>
        <translation>无法打开“%1”：该 %2 文件中的图形太复杂，无法显示（%3）。</translation>
    </message>
    <message>
        <source>a figure of %1 points, at most %2 are allowed (record at byte %3)</source>
        <translation>某个图形有 %1 个点，最多允许 %2 个（第 %3 字节处的记录）</translation>
    </message>
    <message>
        <source>its filled figures cross themselves too often (record at byte %1)</source>
        <translation>其中的填充图形自相交叉次数过多（第 %1 字节处的记录）</translation>
    </message>
    <message>
        <source>%1 objects made and kept, too many (record at byte %2)</source>
        <translation>创建并保留了 %1 个对象，太多了（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>more than %1 saved states (record at byte %2)</source>
        <translation>保存的状态超过 %1 个（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>its bitmaps hold more than %1 pixels together (record at byte %2)</source>
        <translation>其中的位图合计超过 %1 像素（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>a run-length bitmap claims %1 x %2 pixels but holds runs for far fewer (record at byte %3)</source>
        <translation>某个行程位图声称有 %1 x %2 像素，但其中的行程远远不够（第 %3 字节处的记录）</translation>
    </message>
    <message>
        <source>%1 records, at most %2 for %3</source>
        <translation>%1 个记录，%3最多 %2 个</translation>
    </message>
    <message>
        <source>%1 points, at most %2 for %3</source>
        <translation>%1 个点，%3最多 %2 个</translation>
    </message>
    <message>
        <source>lines %1 pixels long together, at most %2 for %3</source>
        <translation>线条合计长 %1 像素，%3最多 %2 像素</translation>
    </message>
    <message>
        <source>the largest picture</source>
        <translation>最大的图片</translation>
    </message>
    <message>
        <source>not enough memory for %1 x %2 pixels</source>
        <translation>内存不足，容纳不了 %1 x %2 像素</translation>
    </message>
    <message>
        <source>its drawing cannot be read</source>
        <translation>无法读取其中的图形</translation>
    </message>
    <message>
        <source>it does not start with the PNG signature</source>
        <translation>它不是以 PNG 签名开头</translation>
    </message>
    <message>
        <source>the PNG data ends before its end mark</source>
        <translation>PNG 数据在结束标记之前就结束了</translation>
    </message>
    <message>
        <source>a PNG chunk is cut short</source>
        <translation>某个 PNG 数据块被截断</translation>
    </message>
    <message>
        <source>the PNG header chunk is missing</source>
        <translation>缺少 PNG 头数据块</translation>
    </message>
    <message>
        <source>a checksum does not match the data</source>
        <translation>某个校验和与数据不符</translation>
    </message>
    <message>
        <source>a pixel uses colour %1 of a %2-colour palette</source>
        <translation>某个像素使用了 %2 色调色板中的第 %1 种颜色</translation>
    </message>
    <message>
        <source>the picture cannot be encoded as PNG (%1)</source>
        <translation>图片无法编码为 PNG（%1）</translation>
    </message>
    <message>
        <source>the file would be too large</source>
        <translation>文件会太大</translation>
    </message>
    <message>
        <source>image %1 cannot be found</source>
        <translation>找不到图像 %1</translation>
    </message>
    <message>
        <source>the picture&apos;s header cannot be read</source>
        <translation>无法读取图片的头</translation>
    </message>
    <message>
        <source>the picture read is %1 x %2 pixels, the file says %3 x %4</source>
        <translation>读到的图片为 %1 x %2 像素，文件说是 %3 x %4</translation>
    </message>
    <message>
        <source>the header is not an icon&apos;s</source>
        <translation>文件头不是图标的文件头</translation>
    </message>
    <message>
        <source>the icon holds no images</source>
        <translation>图标中没有图像</translation>
    </message>
    <message>
        <source>the directory is cut short</source>
        <translation>目录被截断</translation>
    </message>
    <message>
        <source>image %1 is said to start at byte %2, outside the file</source>
        <translation>图像 %1 据称从第 %2 字节开始，超出了文件</translation>
    </message>
    <message>
        <source>image %1 is cut short</source>
        <translation>图像 %1 被截断</translation>
    </message>
    <message>
        <source>image %1 is %2 x %3 pixels, the directory says %4 x %5</source>
        <translation>图像 %1 为 %2 x %3 像素，目录说是 %4 x %5</translation>
    </message>
    <message>
        <source> or </source>
        <translation> 或 </translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 (record at byte %2)</source>
        <translation>%1（第 %2 字节处的记录）</translation>
    </message>
    <message>
        <source>a bitmap is cut short</source>
        <translation>某个位图被截断</translation>
    </message>
    <message>
        <source>a bitmap&apos;s header is invalid</source>
        <translation>某个位图的头无效</translation>
    </message>
    <message>
        <source>record 0x%1 is too short</source>
        <translation>记录 0x%1 太短</translation>
    </message>
    <message>
        <source>the placeable header is incomplete</source>
        <translation>可放置文件头不完整</translation>
    </message>
    <message>
        <source>the placeable header&apos;s checksum is wrong</source>
        <translation>可放置文件头的校验和错误</translation>
    </message>
    <message>
        <source>the placeable header gives 0 units an inch</source>
        <translation>可放置文件头给出的是每英寸 0 个单位</translation>
    </message>
    <message>
        <source>the placeable header gives the picture no size (%1 x %2 units)</source>
        <translation>可放置文件头没有给出图片的大小（%1 x %2 单位）</translation>
    </message>
    <message>
        <source>the metafile header is incomplete</source>
        <translation>图元文件头不完整</translation>
    </message>
    <message>
        <source>the metafile header is invalid</source>
        <translation>图元文件头无效</translation>
    </message>
    <message>
        <source>a record claims %1 words</source>
        <translation>某个记录声称有 %1 个字</translation>
    </message>
    <message>
        <source>the metafile reader cannot start</source>
        <translation>图元文件读取器无法启动</translation>
    </message>
    <message>
        <source>the metafile reader fails while %1</source>
        <translation>图元文件读取器在%1时失败</translation>
    </message>
    <message>
        <source>opening it</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>measuring it</source>
        <translation>测量大小</translation>
    </message>
    <message>
        <source>the drawing has no extent</source>
        <translation>图形没有范围</translation>
    </message>
    <message>
        <source>drawing it</source>
        <translation>绘制图形</translation>
    </message>
    <message>
        <source>metafile</source>
        <translation>图元文件</translation>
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
    <message>
        <source>bulge softly, with no rim</source>
        <translation>柔和膨胀，不留边痕</translation>
    </message>
    <message>
        <source>pinch softly, with no rim</source>
        <translation>柔和收缩，不留边痕</translation>
    </message>
    <message>
        <source>push a disc softly towards the release point</source>
        <translation>把圆形区域柔和地推向松开处</translation>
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
    <message>
        <source>Save steps…</source>
        <translation>保存步骤…</translation>
    </message>
    <message>
        <source>Apply steps to pictures…</source>
        <translation>将步骤应用到图片…</translation>
    </message>
    <message>
        <source>Face…</source>
        <translation>脸部调整…</translation>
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
    <name>pf::StepsCommands</name>
    <message>
        <source>a paste from the clipboard</source>
        <translation>从剪贴板粘贴</translation>
    </message>
    <message>
        <source>Step %1 of %2 (%3) can&apos;t be written as a step of pullface-cli.</source>
        <translation>第 %1 步（共 %2 步，%3）无法写成 pullface-cli 的步骤。</translation>
    </message>
    <message>
        <source>No steps were saved.</source>
        <translation>没有保存任何步骤。</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>步骤</translation>
    </message>
    <message>
        <source>Steps files (*.txt);;All files (*)</source>
        <translation>步骤文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>the built-in picture</source>
        <translation>内置图片</translation>
    </message>
    <message>
        <source>Steps made in Pullface from %1</source>
        <translation>在 Pullface 中对 %1 所做的步骤</translation>
    </message>
    <message>
        <source>The steps could not be written to &quot;%1&quot;: %2</source>
        <translation>无法将步骤写入“%1”：%2</translation>
    </message>
    <message>
        <source>Steps saved to %1 (%2 in all).</source>
        <translation>步骤已保存到 %1（共 %2 步）。</translation>
    </message>
    <message>
        <source>the picture recovered for %1</source>
        <translation>为 %1 恢复的图片</translation>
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
    <message>
        <source>Soft push</source>
        <translation>柔和推移</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>柔和</translation>
    </message>
    <message>
        <source>Face…</source>
        <translation>脸部调整…</translation>
    </message>
    <message>
        <source>Change the eyes, nose, mouth and face shape with sliders</source>
        <translation>用滑块调整眼睛、鼻子、嘴巴和脸型</translation>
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
