/** Display names of the symbologies, as the C++ library's ToString(BarcodeFormat). */
export type BarcodeFormat =
  | 'Aztec' | 'Codabar' | 'Code39' | 'Code93' | 'Code128' | 'DataBar' | 'DataBarExpanded' | 'DataBarLimited'
  | 'DataMatrix' | 'DXFilmEdge' | 'EAN-8' | 'EAN-13' | 'ITF' | 'MaxiCode' | 'PDF417' | 'QRCode' | 'MicroQRCode'
  | 'rMQRCode' | 'UPC-A' | 'UPC-E' | 'LinearCodes' | 'MatrixCodes' | (string & {});

export type Binarizer = 'Hybrid' | 'GlobalHistogram' | 'Threshold127' | 'ThresholdZero';
export type EanAddOnMode = 'Off' | 'Optional' | 'Mandatory';
export type TextMode = 'Plain' | 'WithECI' | 'HumanReadable' | 'Hex' | 'Escaped';

/** The reader options of the C++ ReaderOptions record; omitted fields keep its defaults. */
export interface ReaderOptions {
  /** Symbologies to look for: names, or one string separated by commas, spaces or '|'. Default: all. */
  formats?: BarcodeFormat[] | string;
  thoroughSearch?: boolean; // default true
  scanRotated?: boolean; // default true
  scanInverted?: boolean; // default true
  useDownscaling?: boolean; // default true
  pureSymbol?: boolean; // default false
  code39FullAscii?: boolean; // default true
  code39CheckDigit?: boolean; // default false
  itfCheckDigit?: boolean; // default false
  codabarStartStop?: boolean; // default true
  reportErrors?: boolean; // default false
  /** 2, 3 (default) or 4. */
  downscaleFactor?: number;
  /** 0..65535, default 500. */
  downscaleLimit?: number;
  /** 0..255, default 2. */
  minLineMatches?: number;
  /** 0..255, 0 = no limit, default 255. */
  maxSymbols?: number;
  binarizer?: Binarizer; // default 'Hybrid'
  eanAddOn?: EanAddOnMode; // default 'Off'
  textMode?: TextMode; // default 'HumanReadable'
  /** Character set of bytes without ECI, e.g. 'ISO-8859-1', 'Shift_JIS'. Default: left to the symbology. */
  characterSet?: string;
}

export interface Point { x: number; y: number; }
export interface Position { topLeft: Point; topRight: Point; bottomRight: Point; bottomLeft: Point; }

export interface ReadError {
  type: 'Format' | 'Checksum' | 'Unsupported';
  message: string;
  /** Source file and line in the library. */
  location: string;
}

/** One symbol: the fields of the C++ Result. */
export interface ReadResult {
  isValid: boolean;
  format: BarcodeFormat;
  /** The content in the options' text mode. */
  text: string;
  bytes: Uint8Array;
  /** The bytes with symbology identifier and ECI designators. */
  bytesECI: Uint8Array;
  position: Position;
  /** Rotation in whole degrees, -180..180. */
  orientation: number;
  ecLevel: string;
  version: string;
  /** AIM symbology identifier, e.g. ']Q1'. */
  symbologyIdentifier: string;
  contentType: 'Text' | 'Binary' | 'Mixed' | 'GS1' | 'ISO15434' | 'UnknownECI' | (string & {});
  hasECI: boolean;
  isMirrored: boolean;
  isInverted: boolean;
  readerInit: boolean;
  lineCount: number;
  sequenceIndex: number;
  sequenceSize: number;
  sequenceId: string;
  /** Set for symbols found but not decoded cleanly (returned only with reportErrors). */
  error: ReadError | null;
}

/** Pixels with 4 (RGBA) or 1 (luminance) bytes per pixel. */
export interface PixelData { data: ArrayBufferView; width: number; height: number; channels?: 1 | 4; }

/**
 * What readBarcodes takes: ImageData or raw pixels, a canvas (HTML or offscreen), an image, video or ImageBitmap,
 * or the bytes of a PNG or JPEG file (Blob, ArrayBuffer, typed array). Without createImageBitmap (node) only
 * PNG files are decoded.
 */
export type ReadInput =
  | PixelData | ImageData | HTMLCanvasElement | OffscreenCanvas | HTMLImageElement | HTMLVideoElement | ImageBitmap
  | Blob | ArrayBuffer | ArrayBufferView;

/**
 * Reads all symbols in the image. Rejects with a RangeError for invalid options or images (the C++ library's
 * std::invalid_argument messages) and a TypeError for unsupported inputs.
 */
export function readBarcodes(input: ReadInput, options?: ReaderOptions): Promise<ReadResult[]>;

/** The writer options of the C++ MultiFormatWriter. */
export interface WriterOptions {
  /** Minimum size in pixels; 0 (default) gives the natural size, one pixel per module. */
  width?: number;
  height?: number;
  /** Quiet zone in modules (side margin for linear codes); default: the writer's own. */
  margin?: number;
  /** Error correction on a scale 0..8; default: the writer's own. */
  eccLevel?: number;
  characterSet?: string;
}

export interface WriteResult {
  /** An SVG 1.1 document of the symbol's cells. */
  svg: string;
  /** Black on white pixels (a plain ImageData-like object where ImageData is missing). */
  image: ImageData;
  width: number;
  height: number;
}

/** Encodes text (Unicode) as a symbol of the format. Rejects with the writer's RangeError messages. */
export function writeBarcode(format: BarcodeFormat, text: string, options?: WriterOptions): Promise<WriteResult>;

/** The library version, e.g. "2.3.0". */
export function version(): Promise<string>;
/** Resolves once the WebAssembly module is loaded and compiled. */
export function ready(): Promise<void>;
