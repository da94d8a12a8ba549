#include "novel.h"

#include "core/codepage.h"

#include <QFile>

namespace qm::bench
{

namespace
{

// splitmix64: tiny, and the same numbers everywhere (the standard
// distributions are not specified bit for bit).
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    // Index into n items, the first ones much more often (a rough word
    // frequency curve).
    int skewed(int n)
    {
        const double u = double(next() >> 11) / double(1ull << 53);
        return qMin(n - 1, int(u * u * n));
    }

private:
    std::uint64_t s;
};

// Frequent characters first, roughly in the order of how often they turn up
// in fiction.
const QString kCommon = QStringLiteral("的一是了不在人有我他这个们中来上大为和国地到以说时要就出会"
                                       "可也你对生能而子那得于着下自之年过发后作"
                                       "里用道行所然家种事成方多经么去法学如都同现当没动面起看定天"
                                       "分还进好小部其些主样理心她本前开但因只从想"
                                       "实日军者意无力它与长把机十民第公此已工使情明性知全三又关点"
                                       "正业外将两高间由问很最重并物手应战向头文体"
                                       "政美相见被利什二等产或新己制身果加西斯月话合回特代内信表化"
                                       "老给世位次度门任常先海通教儿原东声提立及比"
                                       "员解水名真论处走义各入几口认条平系气题活尔更别打女变四神总"
                                       "何电数安少报才结反受目太量再感建务做接必场"
                                       "件计管期市直德资命山金指克许统区保至队形社便空决治展马科司"
                                       "五基眼书非则听白却界达光放强即像难且权思王"
                                       "象完设式色路记南品住告类求据程北边死张该交规万取拉格望觉术"
                                       "领共确传师观清今切院让识候带导争运笑飞风步"
                                       "改收根干造言联持组每济车亲极林服快办议往元英士证近失转夫令"
                                       "准布始怎呢存未远叫台单影具罗字爱击流备兵连"
                                       "调深商算质团集百需价花党华城石级整府离况亚请技际约示复病息"
                                       "究线似官火断精满支视消越器容照须九增研写称"
                                       "企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六"
                                       "引历首医局突专费号尽另周较注语仅考落青随选"
                                       "列武红响虽推势参希古众构房半节土投某案黑维革划敌致陈律足态"
                                       "护七兴派孩验责营星够章音跟志底站严巴例防族"
                                       "供效续施留讲型料终答紧黄绝奇察母京段依批群项故按河米围江织"
                                       "害斗双境客纪采举杀攻父苏密低朝友诉止细愿千"
                                       "值仍男钱破网热助倒育属坐帝限船脸职速刻乐否刚威毛状率甚独球"
                                       "般普怕弹校苦创假久错承印晚兰试股拿脑预谁益"
                                       "阳若哪微尼继送急血惊伤素药适波夜省初喜卫源食险待述陆习置居"
                                       "劳财环排福纳欢雷警获模充负云停木游龙树疑层"
                                       "冷洲冲射略范竟句室异激汉村哈策演简卡罪判担州静退既衣您宗积"
                                       "余痛检差富灵协角占配征修皮挥胜降阶审沉坚善"
                                       "妈刘读啊超免压银买皇养伊怀执副乱抗犯追帮宣佛岁航优怪香著田"
                                       "铁控税左右份穿艺背阵草脚概恶块顿敢守酒岛托"
                                       "央户烈洋哥索胡款靠评版宝座释景顾弟登货互付伯慢欧换闻危忙核"
                                       "暗姐介坏讨丽良序升监临亮露永呼味野架域沙掉"
                                       "括舰鱼杂误湾吉减编楚肯测败屋跑梦散温困剑渐封救贵枪缺楼县尚"
                                       "毫移娘朋画班智亦耳恩短掌恐遗固席松秘谢鲁遇"
                                       "康虑幸均销钟诗藏赶剧票损忽巨炮旧端探湖录叶春乡附吸予礼港雨"
                                       "呀板庭妇归睛饭额含顺输摇招婚脱补谓督毒油疗"
                                       "旅泽材灭逐莫笔亡鲜词圣择寻厂睡博勒烟授诺伦岸奥唐卖俄炸载洛"
                                       "健堂旁宫喝借君禁阴园谋宋避抓荣姑孙逃牙束跳"
                                       "顶玉镇雪午练迫爷篇肉嘴馆遍凡础洞卷坦牛宁纸诸训私庄祖丝翻暴"
                                       "森塔默握戏隐熟骨访弱蒙歌店鬼软典欲萨伙遭盘"
                                       "爸扩盖弄雄稳忘亿刺拥徒姆杨齐赛趣曲刀床迎冰虚玩析窗醒妻透购"
                                       "替塞努休虎扬途侵刑绿兄迅套贸毕唯谷轮库迹尤"
                                       "竞街促延震弃甲伟麻川申缓潜闪售灯针哲络抵朱埃抱鼓植纯夏忍页"
                                       "杰筑折郑贝尊吴秀混臣雅振染盛怒舞圆搞狂措姓"
                                       "残秋培迷诚宽宇猛摆梅毁伸摩盟末乃悲拍丁赵硬麦蒋操耶阻订彩抽"
                                       "赞魔纷沿喊违妹浪汇币丰蓝殊献桌啦瓦莱援译夺"
                                       "汽烧距裁偏符勇触课敬哭懂墙袭召罚侠厅拜巧侧韩冒债曼融惯享戴"
                                       "童犹乘挂奖绍厚纵障讯涉彻刊丈爆乌役描洗玛患"
                                       "妙镜唱烦签仙彼弗症仿倾牌陷鸟轰咱菜闭奋庆撤泪茶疾缘播朗杜奶"
                                       "季丹狗尾仪偷奔珠虫驻孔宜艾桥淡翼恨繁寒伴叹"
                                       "旦愈潮粮缩罢聚径恰挑袋灰捕徐珍幕映裂泰隔启尖忠累炎暂估泛荒"
                                       "偿横拒瑞忆孤鼻闹羊呆厉衡胞零穷舍码赫婆魂灾"
                                       "洪腿胆津俗辩胸晓劲贫仁偶辑邦恢赖圈摸仰润堆碰艇稍迟辆废净凶"
                                       "署壁御奉旋冬矿抬蛋晨伏吹鸡倍糊秦盾杯租骑乏"
                                       "隆诊奴摄丧污渡旗甘耐凭扎抢绪粗肩梁幻菲皆碎宙叔岩荡综爬荷悉"
                                       "蒂返井壮薄悄扫敏碍殖详迪矛霍允幅撒剩凯颗骂"
                                       "赏液番箱贴漫酸郎腰舒眉忧浮辛恋餐吓挺励辞艘键伍峰尺昨黎辈贯"
                                       "侦滑券崇扰宪绕趋慈乔阅汗枝拖墨胁插箭腊粉泥"
                                       "氏彭拔骗凤慧媒佩愤扑龄驱惜豪掩兼跃尸肃帕驶堡届欣惠册储飘桑"
                                       "闲惨洁踪勃宾频仇磨递邪撞拟滚奏巡颜剂绩贡疯"
                                       "坡瞧截燃焦殿伪柳锁逼颇昏劝呈搜勤戒驾漂饮曹朵仔柔俩孟腐幼践"
                                       "籍牧凉牲佳娜浓芳稿竹腹跌逻垂遵脉貌柏狱猜怜"
                                       "惑陶兽帐饰贷昌叙躺钢沟寄扶铺邓寿惧询汤盗肥尝匆辉奈扣廷澳嘛"
                                       "董迁凝慰厌脏腾幽怨鞋丢埋泉涌辖躲晋紫艰魏吾"
                                       "慌祝邮吐狠鉴曰械咬邻赤挤弯椅陪割揭韦悟聪雾锋梯猫祥阔誉筹丛"
                                       "牵鸣沈阁穆屈旨袖猎臂蛇贺柱抛鼠瑟戈牢逊迈欺"
                                       "吨琴衰瓶恼燕仲诱狼池疼卢仗冠粒遥吕玄尘冯抚浅敦纠钻晶岂峡苍"
                                       "喷耗凌敲菌赔涂粹扁亏寂煤熊恭湿循暖糖赋抑秩"
                                       "帽哀宿踏烂袁侯抖夹昆肝擦猪炼恒慎搬纽纹玻渔磁铜齿跨押怖漠疲"
                                       "叛遣兹祭醉拳弥斜档稀捷肤疫肿豆削岗晃吞宏癌"
                                       "肚隶履涨耀扭坛拨沃绘伐堪仆郭牺歼墓雇廉契拼惩捉覆刷劫嫌瓜歇"
                                       "雕闷乳串娃缴唤赢莲霸桃妥瘦搭赴岳嘉舱俊址庞"
                                       "耕锐缝悔邀玲惟斥宅添挖呵讼氧浩羽斤酷掠妖祸侍乙妨贪挣汪尿莉"
                                       "悬唇翰仓轨枚盐览傅帅庙芬屏寺胖璃愚滴疏萧姿"
                                       "颤丑劣柯寸扔盯辱匹俱辨饿蜂哦腔郁溃谨糟葛苗肠忌溜鸿爵鹏鹰笼"
                                       "丘桂滋聊挡纲肌茨壳痕碗穴膀卓贤卧膜毅锦欠哩"
                                       "函茫昂薛皱夸豫胃舌剥傲拾窝睁携陵哼棉晴铃填饲渴吻扮逆脆喘罩"
                                       "卜炉柴愉绳胎蓄眠竭喂傻慕浑奸扇柜悦拦诞饱乾"
                                       "泡贼亭夕爹酬儒姻卵氛泄杆挨僧蜜吟猩遂狭肖甜霞驳裕顽於摘矮秒"
                                       "卿畜咽披辅勾盆疆赌塑畏吵囊嗯泊肺骤缠冈羞瞪"
                                       "吊贾漏斑涛悠鹿俘锡卑葬铭滩嫁催璇翅盒蛮矣潘歧赐鲍锅廊拆灌勉"
                                       "盲宰佐啥胀扯禧辽抹筒棋裤唉朴咐孕誓喉妄拘链"
                                       "驰栏逝窃艳臭纤玑棵趁匠盈翁愁瞬婴孝颈倘浙谅蔽畅赠妮莎尉冻跪"
                                       "闯葡後厨鸭颠遮谊圳吁仑辟瘤嫂陀框谭亨钦庸歉"
                                       "芝吼甫衫摊宴嘱衷娇陕矩浦讶耸裸碧摧薪淋耻胶屠鹅饥盼脖虹翠崩"
                                       "账萍逢赚撑翔倡绵猴枯巫昭怔渊凑溪蠢禅阐旺寓"
                                       "藤匪伞碑挪琼脂谎慨菩萄狮掘抄岭晕逮砍掏狄晰罕挽脾舟痴蔡剪脊"
                                       "弓懒叉拐喃僚捐姊骚拓歪粘柄坑陌窄湘兆崖骄刹"
                                       "鞭芒筋聘钩棍嚷腺弦焰耍俯厘愣厦恳饶钉寡憾摔叠惹喻谱愧煌徽溶"
                                       "坠煞巾滥洒堵瓷咒姨棒郡浴媚稣淮哎屁漆淫巢吩"
                                       "撰啸滞玫硕钓蝶膝姚茂躯吏猿寨恕渠戚辰舶颁惶狐讽笨袍嘲啡泼衔"
                                       "倦涵雀旬僵撕肢垄夷逸茅侨舆窑涅蒲谦杭噢弊勋"
                                       "刮郊凄捧浸砖鼎篮蒸饼亩肾陡爪兔殷贞荐哑炭坟眨搏咳拢舅昧擅爽"
                                       "咖搁禄雌哨巩绢螺裹昔轩谬谍龟媳姜瞎冤鸦蓬巷"
                                       "琳栽沾诈斋瞒彪厄咨纺罐桶壤糕颂膨谐垒咕隙辣绑宠嘿兑霉挫稽辐"
                                       "乞纱裙嘻哇绣杖塘衍轴攀膊譬斌祈踢肆坎轿棚泣"
                                       "屡躁邱凰溢椎砸趟帘帆栖窜丸斩堤塌贩厢掀喀乖谜捏阎滨虏匙芦苹"
                                       "卸沼钥株祷剖熙哗劈怯棠胳桩瑰娱娶沫嗓蹲焚淘"
                                       "嫩韵衬匈钧竖峻豹捞菊鄙魄兜哄颖镑屑蚁壶怡渗秃迦旱哟咸焉谴宛"
                                       "稻铸锻伽詹毙恍贬烛骇芯汁桓坊驴朽靖佣汝碌迄"
                                       "冀荆崔雁绅珊榜诵傍彦醇笛禽勿娟瞄幢寇睹贿踩霆呜拱妃蔑谕缚诡"
                                       "篷淹腕煮倩卒勘馨逗甸贱炒灿敞蜡囚栗辜垫妒魁"
                                       "谣寞蜀甩涯枕丐泳奎泌逾叮黛燥掷藉枢憎鲸弘倚侮藩拂鹤蚀浆芙垃"
                                       "烤晒霜剿蕴圾绸屿氢驼妆捆铅逛淑榴丙痒钞蹄犬"
                                       "躬昼藻蛛褐颊奠募耽蹈陋侣魅岚侄虐堕陛莹荫狡阀绞膏垮茎缅喇绒"
                                       "搅凳梭丫姬诏钮棺耿缔懈嫉灶匀嗣鸽澡凿纬沸畴"
                                       "刃遏烁嗅叭熬瞥骸奢拙栋毯桐砂莽泻坪梳杉晤稚蔬蝇捣顷麽尴镖诧"
                                       "尬硫嚼羡沦沪旷彬芽狸冥碳咧惕暑咯萝汹腥窥俺"
                                       "潭崎麟捡拯厥澄萎哉涡滔暇溯鳞酿茵愕瞅暮衙诫斧兮焕棕佑嘶妓喧"
                                       "蓉删樱伺嗡娥梢坝蚕敷澜杏绥冶庇挠搂倏聂婉噪"
                                       "稼鳍菱盏匿吱寝揽髓秉哺矢啪帜邵嗽挟缸揉腻驯缆晌瘫贮觅朦僻隋"
                                       "蔓咋嵌虔畔琐碟涩胧嘟蹦冢浏裔襟叨诀旭虾簿啤"
                                       "擒枣嘎苑牟呕骆凸熄兀喔裳凹赎屯膛浇灼裘砰棘橡碱聋姥瑜毋娅沮"
                                       "萌俏黯撇粟粪尹苟癫蚂禹廖俭帖煎缕窦簇棱叩呐"
                                       "瑶墅莺烫蛙歹伶葱哮眩坤廓讳啼乍瓣矫跋枉梗厕琢讥釉窟敛轼庐胚"
                                       "呻绰扼懿炯竿慷虞锤栓桨蚊磅孽惭戳禀鄂馈垣溅"
                                       "咚钙礁彰豁眯磷雯墟迂瞻颅琉悼蝴拣渺眷悯汰慑婶斐嘘镶炕宦趴绷"
                                       "窘襄珀嚣拚酌浊毓撼嗜扛峭磕翘槽淌栅颓熏瑛颐"
                                       "忖");

QString chineseNumber(int n)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    QString out;
    const int thousands = n / 1000, hundreds = n / 100 % 10, tens = n / 10 % 10, ones = n % 10;
    bool zero = false; // a 零 is owed before the next non-zero digit
    if (thousands) {
        out += digits[thousands];
        out += u'千';
    }
    if (hundreds) {
        out += digits[hundreds];
        out += u'百';
    } else if (thousands) {
        zero = true;
    }
    if (tens) {
        if (zero)
            out += u'零';
        zero = false;
        if (tens != 1 || thousands || hundreds)
            out += digits[tens];
        out += u'十';
    } else if (thousands || hundreds) {
        zero = true;
    }
    if (ones) {
        if (zero)
            out += u'零';
        out += digits[ones];
    }
    return out.isEmpty() ? QString(digits[0]) : out;
}

void appendWords(QString &out, Rng &rng, int count)
{
    for (int i = 0; i < count; ++i)
        out += kCommon[rng.skewed(int(kCommon.size()))];
}

// One sentence: a few clauses joined by "，", ended by "。", "！" or "？";
// now and then a line of dialogue in “”.
void appendSentence(QString &out, Rng &rng)
{
    const bool speech = rng.range(0, 5) == 0;
    if (speech) {
        appendWords(out, rng, rng.range(2, 4));
        out += QStringLiteral("说：“");
    }
    const int clauses = rng.range(1, 4);
    for (int c = 0; c < clauses; ++c) {
        if (c)
            out += u'，';
        appendWords(out, rng, rng.range(4, 14));
    }
    const int end = rng.range(0, 9);
    out += end < 7 ? u'。' : end < 9 ? u'！' : u'？';
    if (speech)
        out += u'”';
}

qint64 gbkLength(QStringView s)
{
    // Every character used here is one byte (ASCII) or two (GBK).
    qint64 n = 0;
    for (QChar c : s)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

} // namespace

QString makeNovel(qint64 targetBytes, std::uint64_t seed)
{
    Rng rng(seed);
    QString text;
    text.reserve(targetBytes / 2 + 1024);
    qint64 bytes = 0;
    int chapter = 0;
    int untilHeading = 0;
    QString para;
    while (bytes < targetBytes) {
        para.clear();
        if (untilHeading == 0) {
            if (chapter)
                para += QStringLiteral("\r\n");
            para += u'第' + chineseNumber(++chapter) + QStringLiteral("章　");
            appendWords(para, rng, rng.range(2, 7));
            para += QStringLiteral("\r\n\r\n");
            untilHeading = rng.range(25, 35);
        }
        para += QStringLiteral("　　");
        // Most paragraphs are a few sentences; a few are one short line.
        const int sentences = rng.range(0, 4) == 0 ? 1 : rng.range(2, 7);
        for (int s = 0; s < sentences; ++s)
            appendSentence(para, rng);
        para += QStringLiteral("\r\n");
        --untilHeading;
        text += para;
        bytes += gbkLength(para);
    }
    return text;
}

QString writeNovel(const QString &path, qint64 targetBytes, std::uint64_t seed)
{
    const QString text = makeNovel(targetBytes, seed);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const QByteArray bytes = codepage::encode(text);
    if (f.write(bytes) != bytes.size())
        return {};
    return text;
}

} // namespace qm::bench
