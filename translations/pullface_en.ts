<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>pf::AboutBox</name>
    <message>
        <source>Product: %1</source>
        <translation>Product: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Author: the Pullface developers</source>
        <translation>Author: the Pullface developers</translation>
    </message>
    <message>
        <source>Release date: %1</source>
        <translation>Release date: %1</translation>
    </message>
    <message>
        <source>Publisher: the Pullface project</source>
        <translation>Publisher: the Pullface project</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Web site:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Webmaster:</source>
        <translation>Webmaster:</translation>
    </message>
    <message>
        <source>Technical support:</source>
        <translation>Technical support:</translation>
    </message>
    <message>
        <source>Sales:</source>
        <translation>Sales:</translation>
    </message>
    <message>
        <source>Built-in sample picture:</source>
        <translation>Built-in sample picture:</translation>
    </message>
    <message>
        <source>Photo &apos;friends&apos; by Aitzol Berasategi, 2018, CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/); cropped and scaled.</source>
        <translation>Photo &apos;friends&apos; by Aitzol Berasategi, 2018, CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/); cropped and scaled.</translation>
    </message>
    <message>
        <source>Pullface is free software under the GNU General Public License, version 2 or later.</source>
        <translation>Pullface is free software under the GNU General Public License, version 2 or later.</translation>
    </message>
    <message>
        <source>Decoder sandbox: %1</source>
        <translation>Decoder sandbox: %1</translation>
    </message>
    <message>
        <source>About us</source>
        <translation>About us</translation>
    </message>
    <message>
        <source>Have fun with it!</source>
        <translation>Have fun with it!</translation>
    </message>
</context>
<context>
    <name>pf::BatchDialog</name>
    <message>
        <source>Applying the steps to %1</source>
        <translation>Applying the steps to %1</translation>
    </message>
    <message>
        <source>Apply steps to pictures</source>
        <translation>Apply steps to pictures</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>What I did to this picture</source>
        <translation>What I did to this picture</translation>
    </message>
    <message>
        <source>A steps file:</source>
        <translation>A steps file:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Add pictures…</source>
        <translation>Add pictures…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Each picture&apos;s own type (PNG when it can&apos;t be written)</source>
        <translation>Each picture&apos;s own type (PNG when it can&apos;t be written)</translation>
    </message>
    <message>
        <source>Replace files that are already there</source>
        <translation>Replace files that are already there</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Steps files (*.txt);;All files (*)</source>
        <translation>Steps files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;All files (*)</source>
        <translation>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;All files (*)</translation>
    </message>
    <message>
        <source>Nothing was started.</source>
        <translation>Nothing was started.</translation>
    </message>
    <message>
        <source>Choose the steps file, or the steps done to this picture.</source>
        <translation>Choose the steps file, or the steps done to this picture.</translation>
    </message>
    <message>
        <source>The steps file can&apos;t be used: %1</source>
        <translation>The steps file can&apos;t be used: %1</translation>
    </message>
    <message>
        <source>Add the pictures to apply the steps to.</source>
        <translation>Add the pictures to apply the steps to.</translation>
    </message>
    <message>
        <source>Choose the folder the results go to.</source>
        <translation>Choose the folder the results go to.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; can&apos;t be made.</source>
        <translation>The folder &quot;%1&quot; can&apos;t be made.</translation>
    </message>
    <message>
        <source>Applying the steps…</source>
        <translation>Applying the steps…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancelling: the pictures under way are finished, no other is started…</source>
        <translation>Cancelling: the pictures under way are finished, no other is started…</translation>
    </message>
    <message>
        <source>Apply steps to pictures: %1 of %2</source>
        <translation>Apply steps to pictures: %1 of %2</translation>
    </message>
    <message>
        <source>%1 of %2 pictures written to %3.</source>
        <translation>%1 of %2 pictures written to %3.</translation>
    </message>
    <message>
        <source>Cancelled: %1 not started.</source>
        <translation>Cancelled: %1 not started.</translation>
    </message>
    <message>
        <source>%1 failed:</source>
        <translation>%1 failed:</translation>
    </message>
    <message>
        <source>and %1 more.</source>
        <translation>and %1 more.</translation>
    </message>
</context>
<context>
    <name>pf::Dialogs</name>
    <message>
        <source>JPEG quality (1 to 100):</source>
        <translation>JPEG quality (1 to 100):</translation>
    </message>
</context>
<context>
    <name>pf::EditCommands</name>
    <message>
        <source>Finding the faces</source>
        <translation>Finding the faces</translation>
    </message>
    <message>
        <source>No face was found in the picture. The one-click caricature needs a face looking at the camera, whole and not too small.</source>
        <translation>No face was found in the picture. The one-click caricature needs a face looking at the camera, whole and not too small.</translation>
    </message>
    <message>
        <source>1 face changed.</source>
        <translation>1 face changed.</translation>
    </message>
    <message>
        <source>%1 faces changed.</source>
        <translation>%1 faces changed.</translation>
    </message>
    <message>
        <source>The caricature changed no pixel: the face is too small for this strength.</source>
        <translation>The caricature changed no pixel: the face is too small for this strength.</translation>
    </message>
    <message>
        <source>Changing the faces</source>
        <translation>Changing the faces</translation>
    </message>
</context>
<context>
    <name>pf::Editor</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>a picture</source>
        <translation>a picture</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Pullface ended without saving the changes to %1 the last time it ran. They were kept at %2. Do you want to recover them?</source>
        <translation>Pullface ended without saving the changes to %1 the last time it ran. They were kept at %2. Do you want to recover them?</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Recover</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>The changes could not be recovered. Reason: %1</source>
        <translation>The changes could not be recovered. Reason: %1</translation>
    </message>
</context>
<context>
    <name>pf::Face</name>
    <message>
        <source>The face landmark model %1 cannot be read (install the libdlib-data package).</source>
        <translation>The face landmark model %1 cannot be read (install the libdlib-data package).</translation>
    </message>
    <message>
        <source>The file %1 is not a model of the 68 face landmarks.</source>
        <translation>The file %1 is not a model of the 68 face landmarks.</translation>
    </message>
</context>
<context>
    <name>pf::FaceDialog</name>
    <message>
        <source>Eye size</source>
        <translation>Eye size</translation>
    </message>
    <message>
        <source>Eye distance</source>
        <translation>Eye distance</translation>
    </message>
    <message>
        <source>Eye tilt</source>
        <translation>Eye tilt</translation>
    </message>
    <message>
        <source>Nose width</source>
        <translation>Nose width</translation>
    </message>
    <message>
        <source>Nose length</source>
        <translation>Nose length</translation>
    </message>
    <message>
        <source>Mouth width</source>
        <translation>Mouth width</translation>
    </message>
    <message>
        <source>Smile</source>
        <translation>Smile</translation>
    </message>
    <message>
        <source>Jaw width</source>
        <translation>Jaw width</translation>
    </message>
    <message>
        <source>Chin length</source>
        <translation>Chin length</translation>
    </message>
    <message>
        <source>Forehead height</source>
        <translation>Forehead height</translation>
    </message>
    <message>
        <source>Caricature</source>
        <translation>Caricature</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>Face:</source>
        <translation>Face:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>All faces</source>
        <translation>All faces</translation>
    </message>
    <message>
        <source>Face %1</source>
        <translation>Face %1</translation>
    </message>
    <message>
        <source>Finding faces…</source>
        <translation>Finding faces…</translation>
    </message>
    <message>
        <source>No face was found in the picture. The face sliders need a face looking at the camera, whole and not too small.</source>
        <translation>No face was found in the picture. The face sliders need a face looking at the camera, whole and not too small.</translation>
    </message>
    <message>
        <source>Click a face in the picture to change only that one.</source>
        <translation>Click a face in the picture to change only that one.</translation>
    </message>
</context>
<context>
    <name>pf::FileCommands</name>
    <message>
        <source>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;All files (*)</source>
        <translation>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;All files (*)</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>Opening %1</translation>
    </message>
    <message>
        <source>Opening cancelled: the picture is as it was.</source>
        <translation>Opening cancelled: the picture is as it was.</translation>
    </message>
    <message>
        <source>Error in the input picture. %1</source>
        <translation>Error in the input picture. %1</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>&quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>Saving %1</translation>
    </message>
    <message>
        <source>the picture</source>
        <translation>the picture</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1? They are lost if you don&apos;t save them.</source>
        <translation>Do you want to save the changes to %1? They are lost if you don&apos;t save them.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>&amp;Don&apos;t Save</translation>
    </message>
</context>
<context>
    <name>pf::Files</name>
    <message>
        <source>the picture is empty</source>
        <translation>the picture is empty</translation>
    </message>
    <message>
        <source>the picture is larger than a %1 can hold (%2 x %3 pixels)</source>
        <translation>the picture is larger than a %1 can hold (%2 x %3 pixels)</translation>
    </message>
    <message>
        <source>bitmap file</source>
        <translation>bitmap file</translation>
    </message>
    <message>
        <source>the file has %1 bytes</source>
        <translation>the file has %1 bytes</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the program&apos;s picture decoder %2.</source>
        <translation>Cannot open &quot;%1&quot;: the program&apos;s picture decoder %2.</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the file is too complex or damaged to be read%2.</source>
        <translation>Cannot open &quot;%1&quot;: the file is too complex or damaged to be read%2.</translation>
    </message>
    <message>
        <source>Opening &quot;%1&quot; was cancelled.</source>
        <translation>Opening &quot;%1&quot; was cancelled.</translation>
    </message>
    <message>
        <source>(%1) is not installed</source>
        <translation>(%1) is not installed</translation>
    </message>
    <message>
        <source>cannot be started (%1)</source>
        <translation>cannot be started (%1)</translation>
    </message>
    <message>
        <source>(%1) cannot be started (%2)</source>
        <translation>(%1) cannot be started (%2)</translation>
    </message>
    <message>
        <source>reading it took too long</source>
        <translation>reading it took too long</translation>
    </message>
    <message>
        <source>reading it needs too much memory</source>
        <translation>reading it needs too much memory</translation>
    </message>
    <message>
        <source>cannot be started</source>
        <translation>cannot be started</translation>
    </message>
    <message>
        <source>the file changed while it was opened</source>
        <translation>the file changed while it was opened</translation>
    </message>
    <message>
        <source>cannot be given the picture (%1)</source>
        <translation>cannot be given the picture (%1)</translation>
    </message>
    <message>
        <source>none (the decoder is not installed)</source>
        <translation>none (the decoder is not installed)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>the colour masks %1, %2, %3 do not describe %4-bit pixels</source>
        <translation>the colour masks %1, %2, %3 do not describe %4-bit pixels</translation>
    </message>
    <message>
        <source>the colour masks overlap</source>
        <translation>the colour masks overlap</translation>
    </message>
    <message>
        <source>the bitmap header is incomplete</source>
        <translation>the bitmap header is incomplete</translation>
    </message>
    <message>
        <source>a %1-byte bitmap header</source>
        <translation>a %1-byte bitmap header</translation>
    </message>
    <message>
        <source>a bitmap header of %1 bytes</source>
        <translation>a bitmap header of %1 bytes</translation>
    </message>
    <message>
        <source>the resolution of %1 by %2 pixels a metre is impossible</source>
        <translation>the resolution of %1 by %2 pixels a metre is impossible</translation>
    </message>
    <message>
        <source>the bitmap is %1 x %2 pixels</source>
        <translation>the bitmap is %1 x %2 pixels</translation>
    </message>
    <message>
        <source>the bitmap has %1 planes</source>
        <translation>the bitmap has %1 planes</translation>
    </message>
    <message>
        <source>run-length compression with %1-bit pixels</source>
        <translation>run-length compression with %1-bit pixels</translation>
    </message>
    <message>
        <source>run-length compressed rows cannot be stored top-down</source>
        <translation>run-length compressed rows cannot be stored top-down</translation>
    </message>
    <message>
        <source>Huffman compression</source>
        <translation>Huffman compression</translation>
    </message>
    <message>
        <source>colour masks with %1-bit pixels</source>
        <translation>colour masks with %1-bit pixels</translation>
    </message>
    <message>
        <source>24-bit run-length compression</source>
        <translation>24-bit run-length compression</translation>
    </message>
    <message>
        <source>an embedded %1 picture</source>
        <translation>an embedded %1 picture</translation>
    </message>
    <message>
        <source>colour masks with alpha</source>
        <translation>colour masks with alpha</translation>
    </message>
    <message>
        <source>compression method %1</source>
        <translation>compression method %1</translation>
    </message>
    <message>
        <source>%1-bit pixels</source>
        <translation>%1-bit pixels</translation>
    </message>
    <message>
        <source>the colour masks are missing</source>
        <translation>the colour masks are missing</translation>
    </message>
    <message>
        <source>%1 colours in the table of a %2-bit bitmap</source>
        <translation>%1 colours in the table of a %2-bit bitmap</translation>
    </message>
    <message>
        <source>a pixel uses colour %1 of a %2-colour table</source>
        <translation>a pixel uses colour %1 of a %2-colour table</translation>
    </message>
    <message>
        <source>the run-length data ends without its end mark</source>
        <translation>the run-length data ends without its end mark</translation>
    </message>
    <message>
        <source>a run goes past the end of its row</source>
        <translation>a run goes past the end of its row</translation>
    </message>
    <message>
        <source>the runs go past the last row</source>
        <translation>the runs go past the last row</translation>
    </message>
    <message>
        <source>the run-length data is cut short</source>
        <translation>the run-length data is cut short</translation>
    </message>
    <message>
        <source>a jump goes past the picture</source>
        <translation>a jump goes past the picture</translation>
    </message>
    <message>
        <source>the colour table is missing</source>
        <translation>the colour table is missing</translation>
    </message>
    <message>
        <source>%1 bytes of pixels announced, %2 present</source>
        <translation>%1 bytes of pixels announced, %2 present</translation>
    </message>
    <message>
        <source>%1 bytes of pixels needed, %2 present</source>
        <translation>%1 bytes of pixels needed, %2 present</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of pixels, the file holds %2</source>
        <translation>the header announces %1 bytes of pixels, the file holds %2</translation>
    </message>
    <message>
        <source>an OS/2 bitmap array</source>
        <translation>an OS/2 bitmap array</translation>
    </message>
    <message>
        <source>it does not start with &quot;BM&quot;</source>
        <translation>it does not start with &quot;BM&quot;</translation>
    </message>
    <message>
        <source>the file header is incomplete</source>
        <translation>the file header is incomplete</translation>
    </message>
    <message>
        <source>the header says %1 bytes, the file has %2</source>
        <translation>the header says %1 bytes, the file has %2</translation>
    </message>
    <message>
        <source>the pixels are said to start at byte %1</source>
        <translation>the pixels are said to start at byte %1</translation>
    </message>
    <message>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>a bitmap&apos;s header is cut short</source>
        <translation>a bitmap&apos;s header is cut short</translation>
    </message>
    <message>
        <source>a bitmap&apos;s colour table is shorter than its header says</source>
        <translation>a bitmap&apos;s colour table is shorter than its header says</translation>
    </message>
    <message>
        <source>an image of the directory&apos;s %1 x %2 pixels says it has %3 x %4</source>
        <translation>an image of the directory&apos;s %1 x %2 pixels says it has %3 x %4</translation>
    </message>
    <message>
        <source>compressed icon images</source>
        <translation>compressed icon images</translation>
    </message>
    <message>
        <source>an image needs %1 bytes, %2 present</source>
        <translation>an image needs %1 bytes, %2 present</translation>
    </message>
    <message>
        <source>%1 (record %2 at byte %3)</source>
        <translation>%1 (record %2 at byte %3)</translation>
    </message>
    <message>
        <source>a record is too short for its contents</source>
        <translation>a record is too short for its contents</translation>
    </message>
    <message>
        <source>stock object %1 does not exist</source>
        <translation>stock object %1 does not exist</translation>
    </message>
    <message>
        <source>object %1 lies outside the %2-entry table</source>
        <translation>object %1 lies outside the %2-entry table</translation>
    </message>
    <message>
        <source>the polygons&apos; point counts do not add up</source>
        <translation>the polygons&apos; point counts do not add up</translation>
    </message>
    <message>
        <source>%1 holds an invalid character</source>
        <translation>%1 holds an invalid character</translation>
    </message>
    <message>
        <source>text given as glyph numbers (record at byte %1)</source>
        <translation>text given as glyph numbers (record at byte %1)</translation>
    </message>
    <message>
        <source>a text&apos;s characters lie outside its record</source>
        <translation>a text&apos;s characters lie outside its record</translation>
    </message>
    <message>
        <source>a text&apos;s spacing lies outside its record</source>
        <translation>a text&apos;s spacing lies outside its record</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>a text</translation>
    </message>
    <message>
        <source>a bitmap lies outside its record</source>
        <translation>a bitmap lies outside its record</translation>
    </message>
    <message>
        <source>an EMF+ record is cut short</source>
        <translation>an EMF+ record is cut short</translation>
    </message>
    <message>
        <source>EMF+ record type 0x%1 does not exist</source>
        <translation>EMF+ record type 0x%1 does not exist</translation>
    </message>
    <message>
        <source>an EMF+ record&apos;s size is wrong</source>
        <translation>an EMF+ record&apos;s size is wrong</translation>
    </message>
    <message>
        <source>a font name</source>
        <translation>a font name</translation>
    </message>
    <message>
        <source>the header is incomplete</source>
        <translation>the header is incomplete</translation>
    </message>
    <message>
        <source>the header is not an EMF header</source>
        <translation>the header is not an EMF header</translation>
    </message>
    <message>
        <source>the header gives the picture no size</source>
        <translation>the header gives the picture no size</translation>
    </message>
    <message>
        <source>the header&apos;s object table has no entries</source>
        <translation>the header&apos;s object table has no entries</translation>
    </message>
    <message>
        <source>the header&apos;s reference device has no size</source>
        <translation>the header&apos;s reference device has no size</translation>
    </message>
    <message>
        <source>the description lies outside the header</source>
        <translation>the description lies outside the header</translation>
    </message>
    <message>
        <source>the pixel format lies outside the header</source>
        <translation>the pixel format lies outside the header</translation>
    </message>
    <message>
        <source>the file ends before its end record</source>
        <translation>the file ends before its end record</translation>
    </message>
    <message>
        <source>a record claims %1 bytes (record at byte %2)</source>
        <translation>a record claims %1 bytes (record at byte %2)</translation>
    </message>
    <message>
        <source>a record is cut short</source>
        <translation>a record is cut short</translation>
    </message>
    <message>
        <source>a second header at byte %1</source>
        <translation>a second header at byte %1</translation>
    </message>
    <message>
        <source>the header counts %1 records, the file holds %2</source>
        <translation>the header counts %1 records, the file holds %2</translation>
    </message>
    <message>
        <source>an embedded %1 picture is damaged (record at byte %2)</source>
        <translation>an embedded %1 picture is damaged (record at byte %2)</translation>
    </message>
    <message>
        <source>the metafile converter rejects it</source>
        <translation>the metafile converter rejects it</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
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
        <translation>icon</translation>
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
        <translation>picture</translation>
    </message>
    <message>
        <source>an %1</source>
        <translation>an %1</translation>
    </message>
    <message>
        <source>a %1</source>
        <translation>a %1</translation>
    </message>
    <message>
        <source>Cannot open %1: the file does not exist.</source>
        <translation>Cannot open %1: the file does not exist.</translation>
    </message>
    <message>
        <source>Cannot open %1: the picture type is unknown; the name must end in .jpg, .jpeg, .bmp, .gif, .ico, .wmf, .emf or .png.</source>
        <translation>Cannot open %1: the picture type is unknown; the name must end in .jpg, .jpeg, .bmp, .gif, .ico, .wmf, .emf or .png.</translation>
    </message>
    <message>
        <source>Cannot open %1: the file cannot be read%2.</source>
        <translation>Cannot open %1: the file cannot be read%2.</translation>
    </message>
    <message>
        <source>Cannot open %1: the file is empty.</source>
        <translation>Cannot open %1: the file is empty.</translation>
    </message>
    <message>
        <source>Cannot open %1: the %2 file is truncated%3.</source>
        <translation>Cannot open %1: the %2 file is truncated%3.</translation>
    </message>
    <message>
        <source>Cannot open %1: the file is damaged or is not %2 file%3.</source>
        <translation>Cannot open %1: the file is damaged or is not %2 file%3.</translation>
    </message>
    <message>
        <source>Cannot open %1: this %2 file uses a feature that is not supported%3.</source>
        <translation>Cannot open %1: this %2 file uses a feature that is not supported%3.</translation>
    </message>
    <message>
        <source>Cannot open %1: the picture is too large%2.</source>
        <translation>Cannot open %1: the picture is too large%2.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2 files can only be drawn inside the running application.</source>
        <translation>Cannot open %1: %2 files can only be drawn inside the running application.</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled.</source>
        <translation>Opening %1 was cancelled.</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>Cannot save %1: %2.</translation>
    </message>
    <message>
        <source>the picture has no pixels: %1 x %2</source>
        <translation>the picture has no pixels: %1 x %2</translation>
    </message>
    <message>
        <source>%1 x %2 pixels; at most %3 pixels a side and %4 pixels in all</source>
        <translation>%1 x %2 pixels; at most %3 pixels a side and %4 pixels in all</translation>
    </message>
    <message>
        <source>a picture of %1 x %2 pixels</source>
        <translation>a picture of %1 x %2 pixels</translation>
    </message>
    <message>
        <source>its images</source>
        <translation>its images</translation>
    </message>
    <message>
        <source>its records</source>
        <translation>its records</translation>
    </message>
    <message>
        <source>the file has %1 bytes, more than %2 can need</source>
        <translation>the file has %1 bytes, more than %2 can need</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>it is a device, not a file</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>it is a pipe, not a file</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>it is a socket, not a file</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>permission is denied</source>
        <translation>permission is denied</translation>
    </message>
    <message>
        <source>the file has more than %1 bytes</source>
        <translation>the file has more than %1 bytes</translation>
    </message>
    <message>
        <source>not enough memory to read it</source>
        <translation>not enough memory to read it</translation>
    </message>
    <message>
        <source>the disk is full (in the folder &quot;%1&quot;)</source>
        <translation>the disk is full (in the folder &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>the disk is read-only (the folder &quot;%1&quot;)</source>
        <translation>the disk is read-only (the folder &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>permission is denied in the folder &quot;%1&quot;</source>
        <translation>permission is denied in the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a folder of that name exists</source>
        <translation>a folder of that name exists</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be made the user&apos;s own</source>
        <translation>the folder &quot;%1&quot; cannot be made the user&apos;s own</translation>
    </message>
    <message>
        <source>a data block is cut short</source>
        <translation>a data block is cut short</translation>
    </message>
    <message>
        <source>it does not start with a GIF signature</source>
        <translation>it does not start with a GIF signature</translation>
    </message>
    <message>
        <source>the screen descriptor is incomplete</source>
        <translation>the screen descriptor is incomplete</translation>
    </message>
    <message>
        <source>the file ends before the first image</source>
        <translation>the file ends before the first image</translation>
    </message>
    <message>
        <source>an extension is cut short</source>
        <translation>an extension is cut short</translation>
    </message>
    <message>
        <source>the image descriptor is incomplete</source>
        <translation>the image descriptor is incomplete</translation>
    </message>
    <message>
        <source>the first frame has no pixels: %1 x %2</source>
        <translation>the first frame has no pixels: %1 x %2</translation>
    </message>
    <message>
        <source>the first frame (%1 x %2 at %3, %4) lies outside the %5 x %6 screen</source>
        <translation>the first frame (%1 x %2 at %3, %4) lies outside the %5 x %6 screen</translation>
    </message>
    <message>
        <source>the first frame has no colour table</source>
        <translation>the first frame has no colour table</translation>
    </message>
    <message>
        <source>the first frame has no data</source>
        <translation>the first frame has no data</translation>
    </message>
    <message>
        <source>the first frame&apos;s code size %1 is not between 1 and 8</source>
        <translation>the first frame&apos;s code size %1 is not between 1 and 8</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>unknown block type 0x%1 at byte %2</source>
        <translation>unknown block type 0x%1 at byte %2</translation>
    </message>
    <message>
        <source>the file ends before the picture does</source>
        <translation>the file ends before the picture does</translation>
    </message>
    <message>
        <source>the picture data is damaged</source>
        <translation>the picture data is damaged</translation>
    </message>
    <message>
        <source>colour index %1 lies beyond the %2-colour table</source>
        <translation>colour index %1 lies beyond the %2-colour table</translation>
    </message>
    <message>
        <source>%1 scans of %2 x %3 pixels; a progressive picture this large may have at most %4</source>
        <translation>%1 scans of %2 x %3 pixels; a progressive picture this large may have at most %4</translation>
    </message>
    <message>
        <source>more than %1 scans; a progressive picture may have at most %1</source>
        <translation>more than %1 scans; a progressive picture may have at most %1</translation>
    </message>
    <message>
        <source>the JPEG quality %1 is not 1 to 100</source>
        <translation>the JPEG quality %1 is not 1 to 100</translation>
    </message>
    <message>
        <source>the picture cannot be encoded as JPEG (%1)</source>
        <translation>the picture cannot be encoded as JPEG (%1)</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the drawing in this %2 file is too complex to be shown (%3).</source>
        <translation>Cannot open &quot;%1&quot;: the drawing in this %2 file is too complex to be shown (%3).</translation>
    </message>
    <message>
        <source>a figure of %1 points, at most %2 are allowed (record at byte %3)</source>
        <translation>a figure of %1 points, at most %2 are allowed (record at byte %3)</translation>
    </message>
    <message>
        <source>its filled figures cross themselves too often (record at byte %1)</source>
        <translation>its filled figures cross themselves too often (record at byte %1)</translation>
    </message>
    <message>
        <source>%1 objects made and kept, too many (record at byte %2)</source>
        <translation>%1 objects made and kept, too many (record at byte %2)</translation>
    </message>
    <message>
        <source>more than %1 saved states (record at byte %2)</source>
        <translation>more than %1 saved states (record at byte %2)</translation>
    </message>
    <message>
        <source>its bitmaps hold more than %1 pixels together (record at byte %2)</source>
        <translation>its bitmaps hold more than %1 pixels together (record at byte %2)</translation>
    </message>
    <message>
        <source>a run-length bitmap claims %1 x %2 pixels but holds runs for far fewer (record at byte %3)</source>
        <translation>a run-length bitmap claims %1 x %2 pixels but holds runs for far fewer (record at byte %3)</translation>
    </message>
    <message>
        <source>%1 records, at most %2 for %3</source>
        <translation>%1 records, at most %2 for %3</translation>
    </message>
    <message>
        <source>%1 points, at most %2 for %3</source>
        <translation>%1 points, at most %2 for %3</translation>
    </message>
    <message>
        <source>lines %1 pixels long together, at most %2 for %3</source>
        <translation>lines %1 pixels long together, at most %2 for %3</translation>
    </message>
    <message>
        <source>the largest picture</source>
        <translation>the largest picture</translation>
    </message>
    <message>
        <source>not enough memory for %1 x %2 pixels</source>
        <translation>not enough memory for %1 x %2 pixels</translation>
    </message>
    <message>
        <source>its drawing cannot be read</source>
        <translation>its drawing cannot be read</translation>
    </message>
    <message>
        <source>it does not start with the PNG signature</source>
        <translation>it does not start with the PNG signature</translation>
    </message>
    <message>
        <source>the PNG data ends before its end mark</source>
        <translation>the PNG data ends before its end mark</translation>
    </message>
    <message>
        <source>a PNG chunk is cut short</source>
        <translation>a PNG chunk is cut short</translation>
    </message>
    <message>
        <source>the PNG header chunk is missing</source>
        <translation>the PNG header chunk is missing</translation>
    </message>
    <message>
        <source>a checksum does not match the data</source>
        <translation>a checksum does not match the data</translation>
    </message>
    <message>
        <source>a pixel uses colour %1 of a %2-colour palette</source>
        <translation>a pixel uses colour %1 of a %2-colour palette</translation>
    </message>
    <message>
        <source>the picture cannot be encoded as PNG (%1)</source>
        <translation>the picture cannot be encoded as PNG (%1)</translation>
    </message>
    <message>
        <source>the file would be too large</source>
        <translation>the file would be too large</translation>
    </message>
    <message>
        <source>image %1 cannot be found</source>
        <translation>image %1 cannot be found</translation>
    </message>
    <message>
        <source>the picture&apos;s header cannot be read</source>
        <translation>the picture&apos;s header cannot be read</translation>
    </message>
    <message>
        <source>the picture read is %1 x %2 pixels, the file says %3 x %4</source>
        <translation>the picture read is %1 x %2 pixels, the file says %3 x %4</translation>
    </message>
    <message>
        <source>the header is not an icon&apos;s</source>
        <translation>the header is not an icon&apos;s</translation>
    </message>
    <message>
        <source>the icon holds no images</source>
        <translation>the icon holds no images</translation>
    </message>
    <message>
        <source>the directory is cut short</source>
        <translation>the directory is cut short</translation>
    </message>
    <message>
        <source>image %1 is said to start at byte %2, outside the file</source>
        <translation>image %1 is said to start at byte %2, outside the file</translation>
    </message>
    <message>
        <source>image %1 is cut short</source>
        <translation>image %1 is cut short</translation>
    </message>
    <message>
        <source>image %1 is %2 x %3 pixels, the directory says %4 x %5</source>
        <translation>image %1 is %2 x %3 pixels, the directory says %4 x %5</translation>
    </message>
    <message>
        <source> or </source>
        <translation> or </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 (record at byte %2)</source>
        <translation>%1 (record at byte %2)</translation>
    </message>
    <message>
        <source>a bitmap is cut short</source>
        <translation>a bitmap is cut short</translation>
    </message>
    <message>
        <source>a bitmap&apos;s header is invalid</source>
        <translation>a bitmap&apos;s header is invalid</translation>
    </message>
    <message>
        <source>record 0x%1 is too short</source>
        <translation>record 0x%1 is too short</translation>
    </message>
    <message>
        <source>the placeable header is incomplete</source>
        <translation>the placeable header is incomplete</translation>
    </message>
    <message>
        <source>the placeable header&apos;s checksum is wrong</source>
        <translation>the placeable header&apos;s checksum is wrong</translation>
    </message>
    <message>
        <source>the placeable header gives 0 units an inch</source>
        <translation>the placeable header gives 0 units an inch</translation>
    </message>
    <message>
        <source>the placeable header gives the picture no size (%1 x %2 units)</source>
        <translation>the placeable header gives the picture no size (%1 x %2 units)</translation>
    </message>
    <message>
        <source>the metafile header is incomplete</source>
        <translation>the metafile header is incomplete</translation>
    </message>
    <message>
        <source>the metafile header is invalid</source>
        <translation>the metafile header is invalid</translation>
    </message>
    <message>
        <source>a record claims %1 words</source>
        <translation>a record claims %1 words</translation>
    </message>
    <message>
        <source>the metafile reader cannot start</source>
        <translation>the metafile reader cannot start</translation>
    </message>
    <message>
        <source>the metafile reader fails while %1</source>
        <translation>the metafile reader fails while %1</translation>
    </message>
    <message>
        <source>opening it</source>
        <translation>opening it</translation>
    </message>
    <message>
        <source>measuring it</source>
        <translation>measuring it</translation>
    </message>
    <message>
        <source>the drawing has no extent</source>
        <translation>the drawing has no extent</translation>
    </message>
    <message>
        <source>drawing it</source>
        <translation>drawing it</translation>
    </message>
    <message>
        <source>metafile</source>
        <translation>metafile</translation>
    </message>
</context>
<context>
    <name>pf::Helpers</name>
    <message>
        <source>%1 stopped unexpectedly</source>
        <translation>%1 stopped unexpectedly</translation>
    </message>
    <message>
        <source>%1 did not find a file it was given</source>
        <translation>%1 did not find a file it was given</translation>
    </message>
    <message>
        <source>no %1 is set up on this computer</source>
        <translation>no %1 is set up on this computer</translation>
    </message>
    <message>
        <source>the %1 failed to start</source>
        <translation>the %1 failed to start</translation>
    </message>
    <message>
        <source>%1 may not read a file it was given</source>
        <translation>%1 may not read a file it was given</translation>
    </message>
    <message>
        <source>%1 ended with exit code %2</source>
        <translation>%1 ended with exit code %2</translation>
    </message>
    <message>
        <source>%1 is not installed (it comes with xdg-utils)</source>
        <translation>%1 is not installed (it comes with xdg-utils)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <translation>%1 could not be started (%2)</translation>
    </message>
    <message>
        <source>mail program</source>
        <translation>mail program</translation>
    </message>
</context>
<context>
    <name>pf::JobStatus</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop opening (Esc)</source>
        <translation>Stop opening (Esc)</translation>
    </message>
    <message>
        <source>Waiting for &quot;%1&quot; to finish...</source>
        <translation>Waiting for &quot;%1&quot; to finish...</translation>
    </message>
    <message>
        <source>%1...</source>
        <translation>%1...</translation>
    </message>
</context>
<context>
    <name>pf::Jobs</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>bulge under a spherical dome</source>
        <translation>bulge under a spherical dome</translation>
    </message>
    <message>
        <source>pinch under a spherical dome</source>
        <translation>pinch under a spherical dome</translation>
    </message>
    <message>
        <source>stretch vertically</source>
        <translation>stretch vertically</translation>
    </message>
    <message>
        <source>squeeze vertically</source>
        <translation>squeeze vertically</translation>
    </message>
    <message>
        <source>stretch horizontally</source>
        <translation>stretch horizontally</translation>
    </message>
    <message>
        <source>squeeze horizontally</source>
        <translation>squeeze horizontally</translation>
    </message>
    <message>
        <source>twist clockwise</source>
        <translation>twist clockwise</translation>
    </message>
    <message>
        <source>twist anticlockwise</source>
        <translation>twist anticlockwise</translation>
    </message>
    <message>
        <source>push the picture along a stroke</source>
        <translation>push the picture along a stroke</translation>
    </message>
    <message>
        <source>pen drawing</source>
        <translation>pen drawing</translation>
    </message>
    <message>
        <source>pencil drawing</source>
        <translation>pencil drawing</translation>
    </message>
    <message>
        <source>remove red eyes and specks (3 x 3 median)</source>
        <translation>remove red eyes and specks (3 x 3 median)</translation>
    </message>
    <message>
        <source>one white eraser spot</source>
        <translation>one white eraser spot</translation>
    </message>
    <message>
        <source>bulge softly, with no rim</source>
        <translation>bulge softly, with no rim</translation>
    </message>
    <message>
        <source>pinch softly, with no rim</source>
        <translation>pinch softly, with no rim</translation>
    </message>
    <message>
        <source>push a disc softly towards the release point</source>
        <translation>push a disc softly towards the release point</translation>
    </message>
</context>
<context>
    <name>pf::MainWindow</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>One-click caricature</source>
        <translation>One-click caricature</translation>
    </message>
    <message>
        <source>Tools panel</source>
        <translation>Tools panel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>F.A.Q.</source>
        <translation>F.A.Q.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Select the crop area</source>
        <translation>Select the crop area</translation>
    </message>
    <message>
        <source>Crop to the selection</source>
        <translation>Crop to the selection</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>E-mail to a friend</source>
        <translation>E-mail to a friend</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>The language changes when Pullface starts again.</source>
        <translation>The language changes when Pullface starts again.</translation>
    </message>
    <message>
        <source>Closing once the work under way is done...</source>
        <translation>Closing once the work under way is done...</translation>
    </message>
    <message>
        <source>Save steps…</source>
        <translation>Save steps…</translation>
    </message>
    <message>
        <source>Apply steps to pictures…</source>
        <translation>Apply steps to pictures…</translation>
    </message>
    <message>
        <source>Face…</source>
        <translation>Face…</translation>
    </message>
</context>
<context>
    <name>pf::PictureSizeDialog</name>
    <message>
        <source>Please input a valid integer value.</source>
        <translation>Please input a valid integer value.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>&apos;%1&apos; is not a valid integer value.</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and 256 megapixels.</source>
        <translation>A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and 256 megapixels.</translation>
    </message>
    <message>
        <source>Resizing to %1 x %2</source>
        <translation>Resizing to %1 x %2</translation>
    </message>
</context>
<context>
    <name>pf::PrintMailCommands</name>
    <message>
        <source>Printing</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>The printer could not start the print job.</source>
        <translation>The printer could not start the print job.</translation>
    </message>
    <message>
        <source>The print job failed.</source>
        <translation>The print job failed.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot; for the mail attachment.</source>
        <translation>Cannot create the folder &quot;%1&quot; for the mail attachment.</translation>
    </message>
    <message>
        <source>Preparing the e-mail</source>
        <translation>Preparing the e-mail</translation>
    </message>
    <message>
        <source>Tell you a great software--Pullface.</source>
        <translation>Tell you a great software--Pullface.</translation>
    </message>
    <message>
        <source>Hello!</source>
        <translation>Hello!</translation>
    </message>
    <message>
        <source>It is a good software. The download link is folows:</source>
        <translation>It is a good software. The download link is folows:</translation>
    </message>
    <message>
        <source>Please try it. It would give you happiness!</source>
        <translation>Please try it. It would give you happiness!</translation>
    </message>
    <message>
        <source>Good luck!</source>
        <translation>Good luck!</translation>
    </message>
    <message>
        <source>The mail program could not be opened. The picture is saved as &quot;%1&quot;: attach it to a message by hand. Reason: %2.</source>
        <translation>The mail program could not be opened. The picture is saved as &quot;%1&quot;: attach it to a message by hand. Reason: %2.</translation>
    </message>
    <message>
        <source>web browser</source>
        <translation>web browser</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; could not be opened. Reason: %3.</source>
        <translation>The %1 &quot;%2&quot; could not be opened. Reason: %3.</translation>
    </message>
    <message>
        <source>web page</source>
        <translation>web page</translation>
    </message>
    <message>
        <source>F.A.Q. page</source>
        <translation>F.A.Q. page</translation>
    </message>
    <message>
        <source>Preparing the printer</source>
        <translation>Preparing the printer</translation>
    </message>
</context>
<context>
    <name>pf::Recovery</name>
    <message>
        <source>Cannot keep a recovery copy of the picture: not enough memory.</source>
        <translation>Cannot keep a recovery copy of the picture: not enough memory.</translation>
    </message>
    <message>
        <source>No recovery copy of the picture could be written. %1</source>
        <translation>No recovery copy of the picture could be written. %1</translation>
    </message>
</context>
<context>
    <name>pf::SelectionCommands</name>
    <message>
        <source>Nothing to paste: the clipboard holds no picture.</source>
        <translation>Nothing to paste: the clipboard holds no picture.</translation>
    </message>
</context>
<context>
    <name>pf::StepsCommands</name>
    <message>
        <source>a paste from the clipboard</source>
        <translation>a paste from the clipboard</translation>
    </message>
    <message>
        <source>Step %1 of %2 (%3) can&apos;t be written as a step of pullface-cli.</source>
        <translation>Step %1 of %2 (%3) can&apos;t be written as a step of pullface-cli.</translation>
    </message>
    <message>
        <source>No steps were saved.</source>
        <translation>No steps were saved.</translation>
    </message>
    <message>
        <source>steps</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>Steps files (*.txt);;All files (*)</source>
        <translation>Steps files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>&quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>the built-in picture</source>
        <translation>the built-in picture</translation>
    </message>
    <message>
        <source>Steps made in Pullface from %1</source>
        <translation>Steps made in Pullface from %1</translation>
    </message>
    <message>
        <source>The steps could not be written to &quot;%1&quot;: %2</source>
        <translation>The steps could not be written to &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Steps saved to %1 (%2 in all).</source>
        <translation>Steps saved to %1 (%2 in all).</translation>
    </message>
    <message>
        <source>the picture recovered for %1</source>
        <translation>the picture recovered for %1</translation>
    </message>
</context>
<context>
    <name>pf::ToolsPanel</name>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Preparing the sketch tools</source>
        <translation>Preparing the sketch tools</translation>
    </message>
    <message>
        <source>Select the crop area </source>
        <translation>Select the crop area </translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Pen pressure:</source>
        <translation>Pen pressure:</translation>
    </message>
    <message>
        <source>Pencil contrast:</source>
        <translation>Pencil contrast:</translation>
    </message>
    <message>
        <source>Eraser thickness:</source>
        <translation>Eraser thickness:</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Caricature strength</source>
        <translation>Caricature strength</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>Twist right</source>
        <translation>Twist right</translation>
    </message>
    <message>
        <source>Twist left</source>
        <translation>Twist left</translation>
    </message>
    <message>
        <source>Smear</source>
        <translation>Smear</translation>
    </message>
    <message>
        <source>Pen drawing</source>
        <translation>Pen drawing</translation>
    </message>
    <message>
        <source>Pencil drawing</source>
        <translation>Pencil drawing</translation>
    </message>
    <message>
        <source>Remove red eye</source>
        <translation>Remove red eye</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Spherical</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>  == Follow-up drawing ==    </source>
        <translation>  == Follow-up drawing ==    </translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>Distort</translation>
    </message>
    <message>
        <source>Spiral</source>
        <translation>Spiral</translation>
    </message>
    <message>
        <source>Sketch</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>Caricature</source>
        <translation>Caricature</translation>
    </message>
    <message>
        <source>Find every face and exaggerate it in one click (Ctrl+K)</source>
        <translation>Find every face and exaggerate it in one click (Ctrl+K)</translation>
    </message>
    <message>
        <source>Soft push</source>
        <translation>Soft push</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Face…</source>
        <translation>Face…</translation>
    </message>
    <message>
        <source>Change the eyes, nose, mouth and face shape with sliders</source>
        <translation>Change the eyes, nose, mouth and face shape with sliders</translation>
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
