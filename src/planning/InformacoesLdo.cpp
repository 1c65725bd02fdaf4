/*
 * Keeps the layouts of the LDO annexes and moves their figures between table TBLDO and rows of
 * typed text. The layouts are built once and drive everything else: their column list makes up the
 * SQL, the reading order and the checks, and their fixed rows decide what a read returns. Reading
 * turns stored values into text; saving checks all the text first, then writes within one
 * transaction. A refused save returns a message and writes nothing. The annex without fixed rows,
 * the waivers, is rewritten whole, while the others are updated row by row.
 */
#include "planning/InformacoesLdo.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Width 0 goes with an amount column: primeiraFalha checks its content as a number and never looks
// at a length.
ColunaLdo valor(const char* campo, const char* titulo)
{
    return {QString::fromLatin1(campo), QString::fromUtf8(titulo), 0};
}

// The last argument is the greatest number of characters, which primeiraFalha compares with the
// trimmed text.
ColunaLdo texto(const char* campo, const char* titulo, int tamanho)
{
    return {QString::fromLatin1(campo), QString::fromUtf8(titulo), tamanho};
}

// Rows of one grupo numbered from `primeira`, one per caption.
void acrescentar(std::vector<LinhaAnexoLdo>& linhas, int grupo, int primeira,
                 std::initializer_list<const char*> rotulos)
{
    // The start is given so that a second group can go on from the first: starting at 5, five
    // captions take sequences 5 to 9.
    int sequencia = primeira;
    for (const char* r : rotulos)
        linhas.push_back({grupo, sequencia++, QString::fromUtf8(r)});
}

// Three years, VALOR01 to VALOR03, in the order the annex's files read them:
// the reference year and the two after it (the waivers), the three closed
// exercises before it newest first (net equity, sales of assets), or oldest
// first (the pension regime's revenue and expense).
std::vector<ColunaLdo> tresAnos(const char* primeiro, const char* segundo, const char* terceiro)
{
    return {valor("VALOR01", primeiro), valor("VALOR02", segundo), valor("VALOR03", terceiro)};
}

std::vector<ColunaLdo> anosSeguintes()
{
    return tresAnos("Ano (Valor R$)", "Ano + 1 (Valor R$)", "Ano + 2 (Valor R$)");
}

std::vector<ColunaLdo> anosAnterioresDoMaisRecente()
{
    return tresAnos("Ano - 2 (Valor R$)", "Ano - 3 (Valor R$)", "Ano - 4 (Valor R$)");
}

// Each layout is copied into the list, so its rows have to be appended before its push_back; rows
// added afterwards would be lost. GRUPO and SEQUENCIA identify stored rows, so inserting a caption
// in the middle would move existing figures to other captions.
std::vector<AnexoLdo> montar()
{
    std::vector<AnexoLdo> t;

    AnexoLdo riscos{kRelLdoRiscos,
                    QStringLiteral("Riscos Fiscais e Providências"),
                    {valor("VALOR01", "Valor do Risco"), texto("DESCRICAO", "Descrição da Providência", 255),
                     valor("VALOR02", "Valor da Providência")},
                    {}};
    acrescentar(riscos.linhas, 1, 1,
                {"Demandas Judiciais", "Dívidas em Processos de Reconhecimento", "Avais e Garantias Concedidas",
                 "Assunção de Passivos", "Assistências Diversas", "Outros Passivos Contigentes",
                 "Frustação de Arrecadação", "Restituição de Tributos a Maior",
                 "Discrepância de Projeções: Aumento de Salário", "Outros Riscos Fiscais"});
    t.push_back(riscos);

    const std::initializer_list<const char*> metas = {"Receita Total",
                                                      "Receitas Primárias (I)",
                                                      "Despesa Total",
                                                      "Despesas Primárias (II)",
                                                      "Resultado Nominal",
                                                      "Dívida Pública Consolidada",
                                                      "Dívida Consolidada Líquida",
                                                      "Rec. Primárias advindas de PPP (IV)",
                                                      "Desp. Primárias geradas por PPP (V)"};
    AnexoLdo anuais{kRelLdoMetas,
                    QStringLiteral("Metas Anuais"),
                    {valor("VALOR01", "Ano Referência - Corrente R$"),
                     valor("VALOR02", "Ano Referência - Constante R$"), valor("VALOR03", "Ano+1 - Corrente R$"),
                     valor("VALOR04", "Ano+1 - Constante R$"), valor("VALOR05", "Ano+2 - Corrente R$"),
                     valor("VALOR06", "Ano+2 - Constante R$")},
                    {}};
    acrescentar(anuais.linhas, 1, 1, metas);
    t.push_back(anuais);

    // Used by two annexes, the evaluation and the comparison below; a caption added here adds a
    // row to both and shifts the sequences after it.
    const std::initializer_list<const char*> avaliadas = {"Receita Total",
                                                          "Receitas Não-Financeiras (I)",
                                                          "Despesa Total",
                                                          "Despesas Não-Financeiras (II)",
                                                          "Resultado Nominal",
                                                          "Dívida Pública Consolidada",
                                                          "Dívida Consolidada Líquida"};
    AnexoLdo avaliacao{kRelLdoAvaliacao,
                       QStringLiteral("Avaliação do Cumprimento das Metas do Exercício Anterior"),
                       {valor("VALOR01", "Metas Previstas"), valor("VALOR02", "Metas Realizadas")},
                       {}};
    acrescentar(avaliacao.linhas, 1, 1, avaliadas);
    t.push_back(avaliacao);

    // Grupo 1 at current prices, grupo 2 at constant prices; six years, the
    // fourth the reference year.
    AnexoLdo comparadas{kRelLdoComparadas,
                        QStringLiteral("Metas Atuais Comparadas com as dos Três Exercícios Anteriores"),
                        {valor("VALOR01", "Ano - 3 (Valor R$)"), valor("VALOR02", "Ano - 2 (Valor R$)"),
                         valor("VALOR03", "Ano - 1 (Valor R$)"), valor("VALOR04", "Ano Referência (Valor R$)"),
                         valor("VALOR05", "Ano+1 (Valor R$)"), valor("VALOR06", "Ano+2 (Valor R$)")},
                        {}};
    // Sequences start again at 1 in each group, giving 14 rows with keys (1,1) to (1,7) and (2,1)
    // to (2,7). The sequence alone does not identify a row here, so lerAnexoLdo needs the group as
    // well.
    for (int grupo = 1; grupo <= 2; ++grupo) {
        int sequencia = 1;
        for (const char* r : avaliadas)
            comparadas.linhas.push_back(
                {grupo, sequencia++,
                 (grupo == 1 ? QStringLiteral("Preços Correntes: ") : QStringLiteral("Preços Constantes: ")) +
                     QString::fromUtf8(r)});
    }
    t.push_back(comparadas);

    // Rows 1 to 3 the entity's own net equity, 4 to 6 the pension regime's.
    AnexoLdo patrimonio{
        kRelLdoPatrimonio, QStringLiteral("Evolução do Patrimônio Líquido"), anosAnterioresDoMaisRecente(), {}};
    acrescentar(patrimonio.linhas, 1, 1,
                {"Patrimônio/Capital", "Reservas", "Resultado Acumulado", "Patrimônio (RPPS)", "Reservas (RPPS)",
                 "Lucros ou Prejuízos Acumulados (RPPS)"});
    t.push_back(patrimonio);

    // Grupo 1 the revenue from the sales (1 to 4), grupo 2 its uses (5 to 9).
    AnexoLdo alienacao{kRelLdoAlienacao,
                       QStringLiteral("Origem e Aplicação dos Recursos da Alienação de Ativos"),
                       anosAnterioresDoMaisRecente(),
                       {}};
    acrescentar(alienacao.linhas, 1, 1,
                {"(RECEITA) Alienação de Bens Móveis", "(RECEITA) Alienação de Bens Imóveis",
                 "(RECEITA) Alienação de Bens Intangíveis", "(RECEITA) Rendimentos de Aplic. Financeiras"});
    // Goes on at 5 instead of starting again, so each sequence is unique within the annex and can
    // find a row filed under another group.
    acrescentar(alienacao.linhas, 2, 5,
                {"(DESPESAS) Investimentos", "(DESPESAS CAPITAL) Inversões Financeiras",
                 "(DESPESAS CAPITAL) Amortização da Dívida", "(DESPESAS CORRENTES) RGPS", "(DESPESAS CORRENTES) RPPS"});
    t.push_back(alienacao);

    // Revenue (grupo 1, sequences 1 to 20), expense (grupo 2, 21 to 28) and
    // contributions (grupo 3, 29 to 34), as the annex file adds them up.
    AnexoLdo rpps{kRelLdoRpps,
                  QStringLiteral("Avaliação da Situação Financeira e Atuarial do RPPS"),
                  tresAnos("Ano - 4 (Valor R$)", "Ano - 3 (Valor R$)", "Ano - 2 (Valor R$)"),
                  {}};
    // The bounds give the captions too: 20 becomes "Receitas - 20", 21 "Despesas - 21" and 29
    // "Aportes - 29".
    for (int sequencia = 1; sequencia <= 34; ++sequencia) {
        const int grupo = sequencia <= 20 ? 1 : sequencia <= 28 ? 2 : 3;
        const QString parte = grupo == 1   ? QStringLiteral("Receitas")
                              : grupo == 2 ? QStringLiteral("Despesas")
                                           : QStringLiteral("Aportes");
        rpps.linhas.push_back({grupo, sequencia, QStringLiteral("%1 - %2").arg(parte).arg(sequencia)});
    }
    t.push_back(rpps);

    // The order of this list is the order of the columns in the queries and of the cells in each
    // row, so the three years stand between the text columns on purpose.
    std::vector<ColunaLdo> renuncia = {texto("TRIBUTO", "Tributo", 50), texto("MODALIDADE", "Modalidade", 50),
                                       texto("SPB", "Setor/Programa/Beneficiário", 50)};
    for (const ColunaLdo& c : anosSeguintes())
        renuncia.push_back(c);
    renuncia.push_back(texto("COMPENSACAO", "Compensação", 150));
    renuncia.push_back(texto("DESCRICAO", "Descrição", 255));
    // The one layout added without fixed rows: its rows are whatever was typed.
    t.push_back({kRelLdoRenuncia, QStringLiteral("Estimativa e Compensação da Renúncia de Receita"), renuncia, {}});

    AnexoLdo margem{kRelLdoMargem,
                    QStringLiteral("Margem de Expansão das Despesas Obrigatórias de Caráter Continuado"),
                    {valor("VALOR01", "Valor")},
                    {}};
    acrescentar(margem.linhas, 1, 1,
                {"Aumento Permanente de Receitas", "(-) Transferências Constitucionais", "(-) Transferência do FUNDEB",
                 "Redução Permanente de Despesa", "Impacto de Novas DOCC"});
    t.push_back(margem);

    // The percentages are declared like amounts, so they follow the same rule of at most two
    // decimals.
    AnexoLdo indices{kRelLdoIndices,
                     QStringLiteral("Índices"),
                     {valor("PERCENTUAL01", "Inflação 1º Ano (%)"), valor("PERCENTUAL02", "Inflação 2º Ano (%)"),
                      valor("PERCENTUAL03", "Inflação 3º Ano (%)"), valor("PERCENTUAL04", "Inflação 4º Ano (%)"),
                      valor("VALOR01", "Valor do PIB Estadual R$"), valor("VALOR02", "Receita Corrente Líquida R$")},
                     {}};
    // The single row matters to lerAnexoLdo, which may then accept a stored row with any key
    // outside the layout.
    acrescentar(indices.linhas, 1, 1, {"Índices da LDO"});
    t.push_back(indices);
    return t;
}

// Keeps the order of the layout, on which lerAnexoLdo relies to read by position and escreverAnexo
// to pair names with parameters. The names enter the SQL text as they stand, so each must be a
// real column of TBLDO.
QString colunas(const AnexoLdo& a)
{
    QStringList l;
    for (const ColunaLdo& c : a.colunas)
        l << c.campo;
    return l.join(QStringLiteral(", "));
}

// A null becomes an empty cell and valorDe turns a blank cell back into null, so an unfilled value
// survives a read and a save. A stored zero is formatted as an amount and stays distinct from
// blank.
QString textoDe(const db::Value& v, const ColunaLdo& c)
{
    if (v.isNull())
        return {};
    return c.texto() ? v.asString().trimmed() : v.asCurrency().format();
}

// A typed amount: nothing when blank (kept as null), the refusal when it is
// not an amount of at most two decimals.
std::optional<Currency> lerValor(const QString& typed, bool& valido)
{
    // Set before the blank test, so an empty cell returns no value and still counts as valid.
    valido = true;
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Currency> v = Currency::parse(typed);
    // The raw value carries four decimals: 12.34 is 123400 and passes, 12.345 is 123450, leaves 50
    // and is refused. Text that does not parse is refused as well.
    valido = v && v->raw() % 100 == 0;
    return v;
}

// Does not report a bad amount: text that fails to parse would turn into null. Both save functions
// therefore run primeiraFalha over the rows before anything gets here.
db::Value valorDe(const QString& typed, const ColunaLdo& c)
{
    if (c.texto())
        return typed.trimmed().isEmpty() ? db::Value() : db::Value(typed.trimmed());
    bool valido = false;
    const std::optional<Currency> v = lerValor(typed, valido);
    return v ? db::Value(*v) : db::Value();
}

// Spaces count as blank, and so does a row without any cells.
bool linhaEmBranco(const LinhaDigitadaLdo& l)
{
    for (const QString& t : l.textos)
        if (!t.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

const std::vector<AnexoLdo>& anexosLdo()
{
    // Built at the first call and never changed afterwards, so references to it and the pointers
    // given out by anexoLdo stay valid while the program runs.
    static const std::vector<AnexoLdo> t = montar();
    return t;
}

// Gives null for a code that has no layout, so the caller has to test the result.
const AnexoLdo* anexoLdo(int relatorio)
{
    for (const AnexoLdo& a : anexosLdo())
        if (a.relatorio == relatorio)
            return &a;
    return nullptr;
}

// Reads all stored rows of the annex first, then fits them to the layout. A fixed annex returns
// exactly one row per layout row, in layout order, whether or not something is stored; a stored
// row that fits none of them is not returned.
std::vector<LinhaDigitadaLdo> lerAnexoLdo(db::Database& banco, const AnexoLdo& anexo)
{
    db::Query q(banco);
    // The ordering decides which stored row counts as the first when several could match.
    q.setSql(QStringLiteral("select GRUPO, SEQUENCIA, %1 from TBLDO where RELATORIO = :relatorio "
                            "order by GRUPO, SEQUENCIA")
                 .arg(colunas(anexo)));
    q.bind(QStringLiteral("relatorio"), anexo.relatorio);
    q.open();
    std::vector<LinhaDigitadaLdo> lidas;
    for (; !q.eof(); q.next()) {
        LinhaDigitadaLdo l{int(q.field(0).asInteger()), int(q.field(1).asInteger()), {}, {}};
        // Fields 0 and 1 are the group and the sequence, so layout column 0 is read from field 2.
        for (std::size_t c = 0; c < anexo.colunas.size(); ++c)
            l.textos << textoDe(q.field(int(c) + 2), anexo.colunas[c]);
        lidas.push_back(l);
    }
    // Without fixed rows there is nothing to fit: the stored rows go back as they are, captioned
    // by their sequence.
    if (anexo.livre()) {
        for (LinhaDigitadaLdo& l : lidas)
            l.rotulo = QString::number(l.sequencia);
        return lidas;
    }
    // Tells whether a stored key belongs to some row of the layout. Such a row is never lent to
    // another layout row, which would show the same figures twice.
    const auto doLeiaute = [&](int grupo, int sequencia) {
        for (const LinhaAnexoLdo& f : anexo.linhas)
            if (f.grupo == grupo && f.sequencia == sequencia)
                return true;
        return false;
    };
    // False for the comparison annex, where sequences 1 to 7 occur in both groups; guessing by
    // sequence could put current prices in the row for constant ones.
    const auto sequenciaUnica = [&](int sequencia) {
        int n = 0;
        for (const LinhaAnexoLdo& f : anexo.linhas)
            n += f.sequencia == sequencia ? 1 : 0;
        return n == 1;
    };
    std::vector<LinhaDigitadaLdo> linhas;
    for (const LinhaAnexoLdo& f : anexo.linhas) {
        LinhaDigitadaLdo l{f.grupo, f.sequencia, f.rotulo, {}};
        // One empty cell per column, so a row with nothing stored still has its full width.
        for (std::size_t c = 0; c < anexo.colunas.size(); ++c)
            l.textos << QString();
        // The first stored row of the key, as the annex files read it; a row
        // an older version filed under another grupo is found by its
        // sequence (the single indices row by being the first), and keeps
        // its key when saved.
        const LinhaDigitadaLdo* guardada = nullptr;
        // An exact key wins over the looser search below. The pointer refers into lidas, which
        // must not grow or be reordered while it is in use.
        for (const LinhaDigitadaLdo& s : lidas)
            if (s.grupo == f.grupo && s.sequencia == f.sequencia) {
                guardada = &s;
                break;
            }
        // Tried only when the exact key was not found, and stops accepting after the first match.
        // In the sales of assets, a stored row (1,5) fills layout row (2,5): sequence 5 is unique
        // there and (1,5) is not a key of the layout.
        for (const LinhaDigitadaLdo& s : lidas)
            if (!guardada &&
                (anexo.linhas.size() == 1 || (s.sequencia == f.sequencia && sequenciaUnica(f.sequencia))) &&
                !doLeiaute(s.grupo, s.sequencia))
                guardada = &s;
        // The caption stays the layout's, but the key becomes the stored one, so that the update
        // in escreverAnexo finds that row instead of inserting a second one.
        if (guardada) {
            l.grupo = guardada->grupo;
            l.sequencia = guardada->sequencia;
            l.textos = guardada->textos;
        }
        linhas.push_back(l);
    }
    return linhas;
}

namespace {

// The first cell at fault of the typed rows.
struct FalhaLdo {
    // Both count from zero and index the rows and columns as passed in, blank rows included, so
    // the caller can go to the cell.
    int linha = 0, coluna = 0;
    QString mensagem;
};

// Goes row by row and, within a row, column by column, and stops at the first cell refused. Blank
// cells pass, whether text or amount.
std::optional<FalhaLdo> primeiraFalha(const AnexoLdo& anexo, const std::vector<LinhaDigitadaLdo>& linhas)
{
    for (std::size_t r = 0; r < linhas.size(); ++r) {
        const LinhaDigitadaLdo& l = linhas[r];
        for (std::size_t c = 0; c < anexo.colunas.size(); ++c) {
            const ColunaLdo& coluna = anexo.colunas[c];
            // A row with fewer cells than the layout has columns reads as blank for the rest;
            // escreverAnexo does the same and stores null there.
            const QString typed = l.textos.value(qsizetype(c));
            if (coluna.texto()) {
                // Measured after trimming because valorDe stores the trimmed text: with a limit of
                // 50, fifty characters pass and fifty-one are refused.
                if (typed.trimmed().size() > coluna.tamanho)
                    return FalhaLdo{int(r), int(c), kMsgTextoLdoLongo.arg(coluna.titulo, l.rotulo).arg(coluna.tamanho)};
                continue;
            }
            bool valido = false;
            lerValor(typed, valido);
            if (!valido)
                return FalhaLdo{int(r), int(c), kMsgValorLdoInvalido.arg(coluna.titulo, l.rotulo, typed.trimmed())};
        }
    }
    return std::nullopt;
}

// Each fixed row updated in place (its other columns kept) or added; the
// waivers replaced by the typed rows that are not blank.
void escreverAnexo(db::Database& banco, db::Transaction& t, const AnexoLdo& anexo,
                   const std::vector<LinhaDigitadaLdo>& linhas)
{
    // Each parameter is the field name in lower case, so VALOR01 gives "VALOR01 = :valor01". The
    // values bound further down use the same rule and have to keep to it.
    QStringList atribuicoes, parametros;
    for (const ColunaLdo& c : anexo.colunas) {
        atribuicoes << c.campo + QStringLiteral(" = :") + c.campo.toLower();
        parametros << u':' + c.campo.toLower();
    }
    const QString atualizar = QStringLiteral("update TBLDO set %1 where RELATORIO = :relatorio and GRUPO = :grupo "
                                             "and SEQUENCIA = :sequencia")
                                  .arg(atribuicoes.join(QStringLiteral(", ")));
    // Takes the same parameters as the update, so one list of values serves both statements.
    const QString incluir = QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, %1) values (:relatorio, "
                                           ":grupo, :sequencia, %2)")
                                .arg(colunas(anexo), parametros.join(QStringLiteral(", ")));
    // The waivers are the rows typed, numbered again in their order.
    if (anexo.livre())
        banco.execute(QStringLiteral("delete from TBLDO where RELATORIO = :relatorio"),
                      {{QStringLiteral("relatorio"), anexo.relatorio}}, &t);
    // Used only for the waivers and advanced only for rows that are written: a filled, a blank and
    // a filled row are stored as 1 and 2.
    int sequencia = 0;
    for (const LinhaDigitadaLdo& l : linhas) {
        // A blank row of a fixed annex is not skipped: it is written with nulls, which is how
        // clearing its cells clears the stored values.
        if (anexo.livre() && linhaEmBranco(l))
            continue;
        db::Params p{{QStringLiteral("relatorio"), anexo.relatorio},
                     {QStringLiteral("grupo"), anexo.livre() ? 1 : l.grupo},
                     {QStringLiteral("sequencia"), anexo.livre() ? ++sequencia : l.sequencia}};
        for (std::size_t c = 0; c < anexo.colunas.size(); ++c)
            p.emplace_back(anexo.colunas[c].campo.toLower(), valorDe(l.textos.value(qsizetype(c)), anexo.colunas[c]));
        // An update that touches no row means the key is not stored yet, so it is inserted. The
        // waivers skip the update because their rows have just been deleted.
        if (anexo.livre() || banco.execute(atualizar, p, &t) == 0)
            banco.execute(incluir, p, &t);
    }
}

} // namespace

// The same check that precedes a save, without writing; it returns the message alone and drops the
// position of the cell.
std::optional<QString> conferirAnexoLdo(const AnexoLdo& anexo, const std::vector<LinhaDigitadaLdo>& linhas)
{
    if (const auto falha = primeiraFalha(anexo, linhas))
        return falha->mensagem;
    return std::nullopt;
}

std::optional<QString> gravarAnexoLdo(db::Database& banco, const AnexoLdo& anexo,
                                      const std::vector<LinhaDigitadaLdo>& linhas)
{
    if (auto recusa = conferirAnexoLdo(anexo, linhas))
        return recusa;
    // One transaction covers the waivers' delete and the inserts after it, so a failure midway
    // does not leave the annex emptied.
    banco.atomically([&](db::Transaction& t) { escreverAnexo(banco, t, anexo, linhas); });
    return std::nullopt;
}

// Saves several annexes as one: all pages are checked before the first write, so a fault on the
// last page also holds back the earlier ones. The layout pointer of each page must be set, since
// it is used without a test.
std::optional<RecusaPaginasLdo> gravarPaginasLdo(db::Database& banco, const std::vector<PaginaLdo>& paginas)
{
    // The refusal carries the index of the page beside the row and column, and its message puts
    // the annex title before the text of the fault.
    for (std::size_t i = 0; i < paginas.size(); ++i)
        if (const auto falha = primeiraFalha(*paginas[i].anexo, paginas[i].linhas))
            return RecusaPaginasLdo{i, falha->linha, falha->coluna,
                                    kMsgPaginaLdoRecusada.arg(paginas[i].anexo->titulo, falha->mensagem)};
    // A single transaction around the loop, not one per page, so that the pages are stored
    // together or not at all.
    banco.atomically([&](db::Transaction& t) {
        for (const PaginaLdo& p : paginas)
            escreverAnexo(banco, t, *p.anexo, p.linhas);
    });
    return std::nullopt;
}

} // namespace tavrin
