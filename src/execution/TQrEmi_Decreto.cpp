/*
 * Turns the lines of budget decrees into printable legal acts and also prints a summary of how
 * much of the supplementation limits has been used. The decree report nests its groups as decree,
 * type, órgão and action, and therefore needs the rows in the order the query gives them. The
 * decree header restarts the article number and adds up the totals in advance; the type headers
 * and the decree footer then take their numbers and amounts from that shared state, while the
 * detail lines feed the running sums of the group footers. The summary is separate: one function
 * computes its figures and a small report prints them.
 */
#include "execution/TQrEmi_Decreto.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "execution/Decreto.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlDecreto = QStringLiteral(R"(
select d.*,
       (select first 1 o.DESCR from TBORGAO o where o.CODIGO = d.ORGAO) DESCR_ORGAO,
       (select first 1 a.DESCR from TBACAO a where a.CODIGO = d.ACAO) DESCR_ACAO,
       (select first 1 n.DESCR from TBNDESP n where n.CODIGO = d.NDESP) DESCR_NDESP,
       l.TIPO LEI_TIPO, l.DATA LEI_DATA, l.DECRETO LEI_DECRETO,
       e.CIDADE, e.PREFEITO, e.RAZSOC
  from TBDECRETO d
  left join TBLEIS l on l.NUMERO = d.LEI
  left join TBEMPRESA e on e.UND_GESTORA = :unidade
 where d.ANO = :ano and (d.NUMERO = :numero or :todos = 1)
 order by d.NUMERO, d.ANO, d.TIPO desc, d.ORGAO, d.ACAO, d.NDESP, d.FONTE)");

// The position of a letter here is its index in totalTipo_, so both must keep the same order.
const char kTipos[] = {'S', 'A', 'E', 'X'};

// " #,##0.00" where the amount follows "R$ " with a blank of its own.
QString valorEPorExtenso(Currency v, bool espaco)
{
    // Gives the amount, then the amount in words in brackets, then a full stop. The article texts
    // rely on that stop and add none after the amount.
    return (espaco ? QStringLiteral(" ") : QString()) + v.format() + QStringLiteral(" (") +
           ValorPorExtenso(v).trimmed() + QStringLiteral(").");
}

bool consorcio(const QString& razao)
{
    // Both spellings are looked for because upper case keeps the accent. The word may stand
    // anywhere in the name.
    const QString r = razao.toUpper();
    return r.contains(QStringLiteral("CONSORCIO")) || r.contains(QStringLiteral("CONSÓRCIO"));
}

QString dataTexto(const QDate& d)
{
    // An invalid date gives an empty text, so the sentence around it prints without a date.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaDecretoImpressao(db::Database& banco, const QString& numero,
                                                          const QString& ano, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(kSqlDecreto);
    q.bind({{QStringLiteral("numero"), numero},
            {QStringLiteral("todos"), numero.isEmpty() ? 1 : 0},
            {QStringLiteral("ano"), ano},
            {QStringLiteral("unidade"), unidade}});
    q.open();
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    for (const auto& r : q.rows())
        linhas->addRow(r);
    return linhas;
}

// Builds the opening article of one type of credit from its number, the type letter and the total
// of that type. The law's type changes the wording for S alone. Number 2 and type E give "Art. 2º
// - Fica aberto crédito adicional ESPECIAL JUSTIFICADO no valor de R$ ", followed by the amount.
QString artigoDecreto(int n, QChar tipo, int tipoLei, Currency total)
{
    const QString art = QStringLiteral("Art. ") + QString::number(n) + QStringLiteral("º - ");
    switch (tipo.toLatin1()) {
    case 'S': {
        QString intro;
        if (tipoLei == 0)
            intro = QStringLiteral("Fica aberto crédito adicional suplementar");
        else if (tipoLei == 5 || tipoLei == 6)
            intro = QStringLiteral(
                "Fica autorizado a transposição, remanejamento e transferência de dotações orçamentárias");
        return art + intro + QStringLiteral(" no valor de R$ ") + valorEPorExtenso(total, false) +
               QStringLiteral(" Destinado a suplementar as seguintes dotações: ");
    }
    case 'E':
        return art + QStringLiteral("Fica aberto crédito adicional ESPECIAL JUSTIFICADO no valor de R$ ") +
               valorEPorExtenso(total, true) + QStringLiteral(" Discriminado nas seguintes dotações: ");
    case 'X':
        return art + QStringLiteral("Fica aberto crédito adicional EXTRAORDINÁRIO JUSTIFICADO no valor de R$ ") +
               valorEPorExtenso(total, true) + QStringLiteral(" Discriminado nas seguintes dotações: ");
    // The annulment, type A, is worded here: it names the credit above as the one it covers.
    default:
        return art +
               QStringLiteral(
                   "Para cobertura do crédito supracitado fica anulado o crédito orçamentário no valor de R$ ") +
               valorEPorExtenso(total, true) + QStringLiteral(" Discriminado nas seguintes dotações: ");
    }
}

// The source indexes the table directly, so the caller must pass 0, 1 or 2. The order is that of
// cobertura_, whose index the decree footer passes on.
QString artigoCobertura(int n, int fonte, Currency total)
{
    static const char* const kFontes[] = {"Superáviti Financeiro", "Excesso de Arrecadação", "Operação de Crédito"};
    return QStringLiteral("Art. ") + QString::number(n) +
           QStringLiteral("º - A cobertura do crédito supracitado dar-se-á por ") + QString::fromUtf8(kFontes[fonte]) +
           QStringLiteral(" no valor de R$ ") + valorEPorExtenso(total, true);
}

QString artigoVigencia(int n)
{
    return QStringLiteral("Art. ") + QString::number(n) +
           QStringLiteral(
               "º - Este Decreto entra em vigor na data de sua publicação, revogadas as disposições contrárias.");
}

// The three building steps depend on their order: each added group nests inside the one before,
// and the footer step takes the first group to be the decree.
TQrEmi_Decreto::TQrEmi_Decreto(int modoRelatorioDecreto)
    : FramedReport(HeaderVariant::Document), modo_(modoRelatorioDecreto)
{
    documentName = QStringLiteral("TQrEmi_Decreto");
    const double w = page.contentWidth();
    // The text is worked out while pages are being produced, because neither the page number nor
    // the total is known when the layout is built.
    pageHeader.expression(
        w - 50, 0, 50, 4,
        [this] {
            if (modo_ != 1)
                return QString();
            return QStringLiteral("Página: ") + QString::number(pageNumber()) + QStringLiteral("/") + totalPaginas;
        },
        sans(8), Qt::AlignRight);
    montarDecreto();
    montarGrupos();
    montarRodapeDecreto();
}

// The first pass is used for its page count and then dropped; the second prints with totalPaginas
// filled in. A plain prepare() prints whatever totalPaginas holds at that moment, which is nothing
// on a new report.
Document TQrEmi_Decreto::prepararComTotal()
{
    totalPaginas = QString::number(prepare().pages.size());
    return prepare();
}

// Puts the article number and the running sums back to their start, so that a second pass does not
// carry on from the first.
void TQrEmi_Decreto::reportStart()
{
    artigo_ = 1;
    somaOrgao_ = somaAcao_ = somaTipo_ = Currency();
    // The entity line drops its first three characters (the code before the name).
    frame.entidade->text = frame.dados.nomeEntidade.mid(3);
}

// Adds up the whole decree before any of its lines is printed, because the articles state their
// totals above the lines. It goes through the complete row source and keeps the rows with the
// number and year of the current row, so it must be called while that row belongs to the decree.
// Two S lines of 100 and 50 leave 150 in totalTipo_[0].
void TQrEmi_Decreto::totaisDoDecreto()
{
    // Cleared before the early return, so that no total of the previous decree stays behind.
    for (auto& t : totalTipo_)
        t = Currency();
    for (auto& c : cobertura_)
        c = Currency();
    const RowSource* fonte = rows();
    if (!fonte)
        return;
    const auto col = [fonte](const char* c) { return fonte->columnIndex(QString::fromLatin1(c)); };
    // The column positions are looked up once, outside the loop over the rows.
    const int cNum = col("NUMERO"), cAno = col("ANO"), cTipo = col("TIPO"), cValor = col("VALOR");
    const int cCob[] = {col("VALOR_SF"), col("VALOR_EA"), col("VALOR_OC")};
    const QString numero = row().text(QStringLiteral("NUMERO")), ano = row().text(QStringLiteral("ANO"));
    for (int i = 0; i < fonte->rowCount(); ++i) {
        if (fonte->value(i, cNum).asString() != numero || fonte->value(i, cAno).asString() != ano)
            continue;
        const QString tipo = fonte->value(i, cTipo).asString().trimmed();
        for (int k = 0; k < 4; ++k)
            if (tipo == QLatin1Char(kTipos[k]))
                totalTipo_[k] += fonte->value(i, cValor).asCurrency();
        // The covers are summed over all lines of the decree, whatever their type.
        for (int k = 0; k < 3; ++k)
            cobertura_[k] += fonte->value(i, cCob[k]).asCurrency();
    }
}

void TQrEmi_Decreto::montarDecreto()
{
    const double w = page.contentWidth();
    // Number and year together form the key, so 0001 of 2021 becomes "00012021" and a change in
    // either one starts a new decree on a new page.
    Group& decreto =
        addGroup([](const Row& r) { return r.text(QStringLiteral("NUMERO")) + r.text(QStringLiteral("ANO")); });
    decreto.startNewPage = true;
    Band& h = decreto.header;
    h.name = QStringLiteral("GroupHeaderDecreto");
    h.height = 78;
    h.expression(
        0, 2, w, 6,
        [this] {
            return QStringLiteral("Decreto Nº ") + row().text(QStringLiteral("NUMERO")) + QLatin1Char('/') +
                   row().text(QStringLiteral("ANO")) + QStringLiteral(" de ") +
                   dataTexto(row().date(QStringLiteral("DATA")));
        },
        sans(12, true), Qt::AlignHCenter);
    // The summary in the right half depends on the type of the law, not on the types of credit in
    // the decree. Types 5 and 6 share one text, and those outside 3 to 6 take the general one.
    h.expression(
         w / 2, 10, w / 2, 16,
         [this] {
             switch (row()[QStringLiteral("LEI_TIPO")].asInt()) {
             case 3:
                 return QStringLiteral("Dispõe sobre a abertura de crédito especial para autorização das despesas "
                                       "adiante discriminadas e dá outras providências.");
             case 4:
                 return QStringLiteral("Dispõe sobre a abertura de crédito extraordinário para autorização das "
                                       "despesas adiante discriminadas e dá outras providências.");
             case 5:
             case 6:
                 return QStringLiteral("Dispõe sobre a transposição, remanejamento e transferência de dotações "
                                       "orçamentárias e dá outras providências.");
             default:
                 return QStringLiteral("Dispõe sobre a abertura de crédito adicional para autorização das despesas "
                                       "orçamentárias e dá outras providências.");
             }
         },
         sans(9))
        .wrapped();
    // The sentence is joined from three choices: who signs, whether the legal basis is a calamity
    // decree or a law, and its number with date. LEI 123 of 10/01/2021 reads "em conformidade com
    // a Lei Nº 123 de 10/01/2021 e demais legislações vigentes."
    h.expression(
         0, 30, w, 24,
         [this] {
             const QString preambulo =
                 consorcio(row().text(QStringLiteral("RAZSOC")))
                     ? QStringLiteral("                         O(a) Diretor(a) Presidente do Consórcio Público, "
                                      "usando das atribuições que lhe são conferidas pelo Estatuto, ")
                     : QStringLiteral("          O(a) Prefeito(a) Constitucional deste  Município, usando das "
                                      "atribuições que lhe são conferidas pela Lei Orgânica Municípal, ");
             const QString lei = row().text(QStringLiteral("LEI")).trimmed() + QStringLiteral(" de ") +
                                 dataTexto(row().date(QStringLiteral("LEI_DATA")));
             const bool calamidade = row().text(QStringLiteral("LEI_DECRETO")).trimmed() == QLatin1String("S");
             return preambulo +
                    (calamidade ? QStringLiteral("em conformidade com o Decreto de Calamidade Pública Nº ")
                                : QStringLiteral("em conformidade com a Lei Nº ")) +
                    lei + QStringLiteral(" e demais legislações vigentes.");
         },
         sans(10))
        .wrapped();
    h.text(0, 62, w, 6, QStringLiteral("D E C R E T A"), sans(11, true), Qt::AlignHCenter);
    // This has to happen before the first type header of the decree, which uses both the article
    // number and the totals.
    h.beforePrint = [this](Band&) {
        artigo_ = 1;
        totaisDoDecreto();
    };
}

// Adds the inner groups from the outside in: type, órgão, action. Each header sets its own sum to
// zero, the detail adds to all three, and each footer prints its sum.
void TQrEmi_Decreto::montarGrupos()
{
    const double w = page.contentWidth();
    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.name = QStringLiteral("GroupHeaderTipo");
    tipo.header.height = 22;
    // The element starts empty and is kept in a member, because its text is written anew for each
    // type.
    artigoTipo_ = &tipo.header.text(0, 1, w, 18, {}, sans(10)).wrapped();
    tipo.header.beforePrint = [this](Band&) {
        const QString t = row().text(QStringLiteral("TIPO")).trimmed();
        const QChar c = t.isEmpty() ? QLatin1Char('S') : t.at(0);
        int k = 0;
        // Finds the index of the letter in kTipos: S gives 0, A 1, E 2 and X 3. The search ends at
        // 3 at the latest, which keeps k inside totalTipo_.
        while (k < 3 && QLatin1Char(kTipos[k]) != c)
            ++k;
        // Uses the current number and moves on to the next. A decree with S and A lines gets
        // articles 1 and 2 here, and its footer goes on from 3.
        artigoTipo_->text = artigoDecreto(artigo_++, c, row()[QStringLiteral("LEI_TIPO")].asInt(), totalTipo_[k]);
        somaTipo_ = Currency();
    };
    tipo.footer.height = 7;
    tipo.footer.text(0, 1, 150, 5, QStringLiteral("Valor Total  R$"), sans(9, true), Qt::AlignRight);
    Element* totTipo = &tipo.footer.text(w - 35, 1, 35, 5, {}, sans(9, true), Qt::AlignRight);
    // The pointer is captured by value because the local variable is gone by the time the footer
    // prints.
    tipo.footer.beforePrint = [this, totTipo](Band&) { totTipo->text = somaTipo_.format(); };

    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.height = 6;
    orgao.header.expression(
        0, 1, w, 4,
        [this] {
            return row().text(QStringLiteral("ORGAO")) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_ORGAO")).trimmed();
        },
        sans(9, true));
    orgao.header.beforePrint = [this](Band&) { somaOrgao_ = Currency(); };
    orgao.footer.height = 6;
    orgao.footer.expression(
        0, 1, 150, 4,
        [this] {
            return QStringLiteral("Valor Total do Órgão (") + row().text(QStringLiteral("ORGAO")) +
                   QStringLiteral(") R$");
        },
        sans(9, true), Qt::AlignRight);
    orgao.footer.expression(
        w - 35, 1, 35, 4, [this] { return somaOrgao_.format(); }, sans(9, true), Qt::AlignRight);

    Group& acao = addGroup(QStringLiteral("ACAO"));
    acao.header.height = 6;
    acao.header.expression(
        5, 1, w - 5, 4,
        [this] {
            return row().text(QStringLiteral("ACAO")) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_ACAO")).trimmed();
        },
        sans(9));
    acao.header.beforePrint = [this](Band&) { somaAcao_ = Currency(); };
    acao.footer.height = 6;
    acao.footer.expression(
        0, 1, 150, 4,
        [this] {
            return QStringLiteral("Valor Total da Ação (") + row().text(QStringLiteral("ACAO")) +
                   QStringLiteral(") R$");
        },
        sans(9), Qt::AlignRight);
    acao.footer.expression(
        w - 35, 1, 35, 4, [this] { return somaAcao_.format(); }, sans(9), Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 5;
    // Joins the parts of the appropriation with dots, as in 04.122.0002.2001.3390300000.001.
    detail.expression(
        10, 0, 60, 4.5,
        [this] {
            QStringList c;
            for (const char* k : {"FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
                c << row().text(QString::fromLatin1(k)).trimmed();
            return c.join(QLatin1Char('.'));
        },
        sans(8));
    // The description ends at w - 36, one unit before the amount column begins.
    detail.expression(
        72, 0, w - 72 - 36, 4.5, [this] { return row().text(QStringLiteral("DESCR_NDESP")).trimmed(); }, sans(8));
    detail.field(w - 35, 0, 35, 4.5, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), sans(8), Qt::AlignRight);
    // The one place where the sums grow. A line's amount goes into all three levels at once, so no
    // footer has to add up another's result.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        somaOrgao_ += v;
        somaAcao_ += v;
        somaTipo_ += v;
    };
}

void TQrEmi_Decreto::montarRodapeDecreto()
{
    const double w = page.contentWidth();
    // The first group is the decree, which montarDecreto added; a group added ahead of it would
    // receive this footer instead.
    Band& f = groups().front().footer;
    f.name = QStringLiteral("GroupFooterDecreto");
    f.height = 110;
    double y = 4;
    // Reserves three places, 15 apart, at 4, 19 and 34; the closing article follows at 49. The
    // places stay where they are even when fewer covers are printed.
    for (auto& e : cobertura) {
        e = &f.text(0, y, w, 14, {}, sans(10)).wrapped();
        y += 15;
    }
    vigencia = &f.text(0, y, w, 10, {}, sans(10)).wrapped();
    y += 18;
    f.expression(
        0, y, w, 5,
        [this] {
            return row().text(QStringLiteral("CIDADE")).trimmed() + QLatin1Char(' ') +
                   dataTexto(row().date(QStringLiteral("DATA")));
        },
        sans(10), Qt::AlignHCenter);
    y += 18;
    f.text(w / 2 - 50, y, 100, 4, QStringLiteral("______________________________________________"), sans(10),
           Qt::AlignHCenter);
    f.expression(
        0, y + 6, w, 5, [this] { return row().text(QStringLiteral("PREFEITO")).trimmed(); }, sans(10),
        Qt::AlignHCenter);
    f.expression(
        0, y + 11, w, 5,
        [this] {
            return consorcio(row().text(QStringLiteral("RAZSOC")))
                       ? QStringLiteral("DIRETOR(A) PRESIDENTE(A) DO CONSÓRCIO PÚBLICO")
                       : QStringLiteral("PREFEITO(A) CONSTITUCIONAL");
        },
        sans(10, true), Qt::AlignHCenter);
    // The slot advances only for a cover that is printed, so the articles move up without gaps.
    // With SF 0, EA 500, OC 200 and 3 as the next number, the first two places get articles 3 and
    // 4, the third stays empty and the closing article is number 5.
    f.beforePrint = [this](Band&) {
        // Only the covers above 0 get an article, in this order; the closing one follows.
        int slot = 0;
        // The same elements serve every decree, so without this a cover of the previous one would
        // be printed again.
        for (auto* e : cobertura)
            e->text.clear();
        for (int k = 0; k < 3; ++k)
            if (cobertura_[k] > Currency())
                cobertura[slot++]->text = artigoCobertura(artigo_++, k, cobertura_[k]);
        // No increment is needed for the last article, since the next decree's header starts again
        // at 1.
        vigencia->text = artigoVigencia(artigo_);
    };
}

// Collects the figures for credits covered by annulment (AD) and by surplus (SF), each as limit,
// amount used and balance. Without a budget law it returns the defaults, with temLei false. An
// authorised 1000 with 250 used leaves a balance of 750 and the texts for 25 and 75 percent.
InformacoesSuplementacao lerInformacoesSuplementacao(db::Database& banco)
{
    InformacoesSuplementacao i;
    const auto lei = leiOrcamentaria(banco);
    if (!lei)
        return i;
    i.temLei = true;
    i.valorLei = lei->valor;
    i.percentual = lei->percentual;
    i.autorizado = lei->autorizado();
    const TotaisLei t = totaisLei(banco, lei->numero);
    i.suplementadoAD = t.valorAD;
    i.saldoAD = i.autorizado - t.valorAD;
    i.superavit = superavitDisponivel(banco);
    i.suplementadoSF = t.valorSF;
    i.saldoSF = i.superavit - t.valorSF;
    const Currency cem = Currency::fromUnits(100);
    // With nothing authorised there is no percentage to work out: the division is skipped and both
    // texts stay empty.
    if (i.autorizado != Currency()) {
        // More used than authorised gives over 100 percent and a negative remainder: 250 of 200 is
        // 125, leaving -25.
        const Currency p = t.valorAD * 100 / i.autorizado;
        i.pctAD = p.format() + QStringLiteral("% do valor autorizado");
        i.restanteAD = (cem - p).format() + QStringLiteral("% restantes");
    }
    // The surplus is the divisor here and gets the same guard against zero, independently of the
    // one above.
    if (i.superavit != Currency()) {
        const Currency p = t.valorSF * 100 / i.superavit;
        i.pctSF = p.format() + QStringLiteral("% do valor autorizado");
        i.restanteSF = (cem - p).format() + QStringLiteral("% restante");
    }
    return i;
}

TQrRelInformacoesPercentuaisSuplementacao::TQrRelInformacoesPercentuaisSuplementacao(const InformacoesSuplementacao& i,
                                                                                     const QString& ano)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrRelInformacoesPercentuaisSuplementacao");
    frame.dados.tituloRelatorio = QStringLiteral("Informações das Suplementações Autorizadas por Lei Orçamentária");
    frame.dados.subtituloRelatorio = QStringLiteral("Exercício: ") + ano;
    const double w = page.contentWidth();
    // The report reads nothing from its rows. The single row is there so that the detail band,
    // which holds the whole summary, prints once.
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{QStringLiteral("UM")});
    linhas->addRow({db::Value(1)});
    setRows(linhas);
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 80;
    // Without a law the amounts come out blank instead of zero, while the labels are still
    // printed.
    const auto v = [&i](Currency c) { return i.temLei ? c.format() : QString(); };
    const struct {
        const char* rotulo;
        QString valor;
        QString pct;
    } linhasResumo[] = {
        {"Valor da Lei Orçamentária", v(i.valorLei), {}},
        {"Percentual autorizado", i.temLei ? i.percentual.format() + QStringLiteral("%") : QString(), {}},
        {"Valor Autorizado p/ Suplementação (por anulação)", v(i.autorizado), {}},
        {"Valor Suplementado (por anulação)", v(i.suplementadoAD), i.pctAD},
        {"Saldo para Suplementação (por Anulação de Dotação)", v(i.saldoAD), i.restanteAD},
        {"Valor Autorizado p/ Suplementação (por Superávit)", v(i.superavit), {}},
        {"Valor Suplementado (por Superávit Financeiro)", v(i.suplementadoSF), i.pctSF},
        {"Saldo para Suplementação (por Superáviti Financeiro)", v(i.saldoSF), i.restanteSF},
    };
    double y = 4;
    // Eight rows at steps of 8 start at 4 and end with the last at 60, within the band's height of
    // 80; more rows must still fit that height.
    for (const auto& l : linhasResumo) {
        detail.text(0, y, 100, 5, QString::fromUtf8(l.rotulo), sans(9, true));
        detail.text(100, y, 40, 5, l.valor, sans(9), Qt::AlignRight);
        detail.text(145, y, w - 145, 5, l.pct, sans(9));
        y += 8;
    }
}

} // namespace tavrin
