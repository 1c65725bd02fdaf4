/*
 * Describes a set of fixed-width text files as tables of fields, without reading any data itself.
 * montar lists each file with the name, width and kind of its fields, and arquivo turns each list
 * into a RecordLayout through leiauteGed, which adds a frame at both ends and decides where each
 * value comes from. The finished table is built once by arquivosGed, and leiauteArquivoGed
 * searches it by file name. Fields are laid out by width in the order listed, so changing one
 * entry shifts those after it.
 */
#include "exports/governo/LeiauteGed.h"

namespace tavrin {

RecordLayout leiauteGed(const QString& arquivo, const std::vector<CampoGed>& campos)
{
    // The frame is a field like the others and takes the first six characters, so a file's first
    // listed field starts after it.
    std::vector<CampoLargura> l{{QStringLiteral("MolduraInicio"), 6, Kind::Text, constant(kMolduraGed)}};
    for (const CampoGed& c : campos) {
        // A constant wins over a column, and an empty coluna falls back to the field's own name.
        // In Decretos.txt, FIXO is the constant "1", ANO_LEI reads the column ANO, and NUMERO
        // reads the column NUMERO. A constant cannot be the empty text, since that would be taken
        // as a column.
        CampoLargura f{c.nome, c.largura, c.kind,
                       c.constante.isEmpty() ? column(c.coluna.isEmpty() ? c.nome : c.coluna) : constant(c.constante)};
        // Both money kinds get the comma format; other kinds keep the default of CampoLargura.
        if (c.kind == Kind::Money || c.kind == Kind::BlankFilledMoney)
            f.formato = QStringLiteral(",");
        // Only plain Money sets this flag. VALOR of the extra-budget files is BlankFilledMoney, so
        // it has the comma but not the flag.
        f.sinalAMais = c.kind == Kind::Money;
        l.push_back(std::move(f));
    }
    // Same width and text as the opening frame, but under its own name, so the two stay distinct
    // fields of the layout.
    l.push_back({QStringLiteral("MolduraFim"), 6, Kind::Text, constant(kMolduraGed)});
    return layoutPorLarguras(arquivo, l);
}

namespace {

// One-letter names keep the tables below readable as columns. They belong in the unnamed
// namespace, where names this short cannot clash with those of other source files.
constexpr Kind N = Kind::Number, C = Kind::Code, T = Kind::Text, D = Kind::Date, M = Kind::Money,
               Z = Kind::RightFilledCode, B = Kind::BlankFilledMoney;

ArquivoGed arquivo(const char* nome, const std::vector<CampoGed>& campos)
{
    // The same name becomes the key that leiauteArquivoGed compares and the name handed to the
    // layout, so the two cannot drift apart.
    const QString n = QString::fromLatin1(nome);
    return {n, leiauteGed(n, campos)};
}

// A payment of the year or of restos a pagar.
std::vector<CampoGed> pagamento()
{
    // PagamentosEmpenho.txt and PagamentosRestos.txt both use this list, so a change here changes
    // both files. The declared widths add up to 100, or 112 with the two frames. CONTA and
    // CONTA_CREDOR have the same width but not the same kind: code and text.
    return {{"ANO", 4, C},         {"ORGAO", 5, C},        {"NEMP", 7, N},           {"PARCELA", 7, N},
            {"DATAMOV", 8, D},     {"VL_EMP", 16, M},      {"CONTA", 12, C},         {"CHEQUE", 6, N},
            {"DOC_DEBAUT", 11, N}, {"BANCO_CREDOR", 3, T}, {"AGENCIA_CREDOR", 6, T}, {"CONTA_CREDOR", 12, T},
            {"TPPAGO", 3, N}};
}

// Shared by EstornoPagamentoEmpenho.txt and EstornoPagamentoRestos.txt, which therefore keep the
// same fields.
std::vector<CampoGed> estornoPagamento()
{
    // ESTORNO is written as the constant "S". The empty braces before it hold the place of the
    // column name; without them "S" would be taken as a column to read.
    return {{"ANO", 4, C},
            {"ORGAO", 5, C},
            {"NEMP", 7, N},
            {"PARCELA", 7, N},
            {"DATAMOV", 8, D},
            {"HISTORICO", 120, T},
            {"ESTORNO", 1, C, {}, QStringLiteral("S")},
            {"VL_EMP", 16, M}};
}

// Shared by ReceitaExtra.txt and DespesaExtra.txt; the rows tell the kind of movement by
// TPLANCAMENTO.
std::vector<CampoGed> extraOrcamentaria()
{
    // SAGRESREC and VALOR are the only fields of kinds Z and B in the whole set. VALOR is also 18
    // wide here, against 16 for the Money amounts. The declared widths add up to 116, or 128 with
    // the two frames.
    return {{"SAGRESREC", 8, Z},   {"TPLANCAMENTO", 1, N}, {"BANCO", 3, C},   {"AGENCIA", 6, C}, {"CONTA", 12, C},
            {"COMPETENCIA", 6, C}, {"FORNECEDOR", 14, C},  {"DATAMOV", 8, D}, {"VALOR", 18, B},  {"DOC", 40, T}};
}

// The order of this list is the order in which arquivosGed hands out the files, and each name is
// the exact key for the search.
std::vector<ArquivoGed> montar()
{
    // Fields that point to another file have the width of the code they point to: in Empenhos.txt,
    // FUNCAO has 2 as CODIGO of Funcao.txt, NDESP 10 as in NaturezaDespesa.txt and FORNECEDOR 14
    // as CPFCNPJ of Fornecedor.txt. Widen one and the other must follow. In Transferencia.txt the
    // SEPARADOR repeats the frame text between the destination and origin accounts, so that text
    // stands three times in its layout.
    return {
        arquivo("Orcamento.txt", {{"ANO", 4, C},
                                  {"LOA_DIA", 2, N},
                                  {"LOA_MES", 2, N},
                                  {"LOA_ANO", 4, N},
                                  {"LOA_NUMERO", 8, C},
                                  {"LDO_DIA", 2, N},
                                  {"LDO_MES", 2, N},
                                  {"LDO_ANO", 4, N},
                                  {"LDO_NUMERO", 8, C}}),
        arquivo("UnidadeOrcamentaria.txt", {{"CODIGO", 5, C}, {"DESCR", 50, T}}),
        arquivo("Funcao.txt", {{"CODIGO", 2, C}, {"DESCR", 50, T}}),
        arquivo("SubFuncao.txt", {{"CODIGO", 3, C}, {"DESCR", 50, T}}),
        arquivo("Programa.txt", {{"CODIGO", 4, C}, {"DESCR", 70, T}}),
        arquivo("Acao.txt", {{"CODIGO", 4, C}, {"DESCR", 70, T}}),
        arquivo("NaturezaDespesa.txt", {{"CODIGO", 10, C}, {"DESCR", 50, T}}),
        arquivo("Fonte.txt", {{"CODIGO", 3, N}, {"DESCR", 50, T}}),
        arquivo("Receita.txt", {{"CODIGO", 10, C}, {"DESCR", 50, T}}),
        arquivo("Decretos.txt", {{"ANO", 4, C},
                                 {"NUMERO", 4, C},
                                 {"ANO_LEI", 4, C, QStringLiteral("ANO")},
                                 {"LEI", 8, C},
                                 {"FIXO", 1, C, {}, QStringLiteral("1")}}),
        arquivo("Empenhos.txt", {{"ANO", 4, C},
                                 {"ORGAO", 5, C},
                                 {"FUNCAO", 2, C},
                                 {"SUBFUNCAO", 3, C},
                                 {"PROGRAMA", 4, C},
                                 {"ACAO", 4, C},
                                 {"NDESP", 10, C},
                                 {"FONTE", 3, N},
                                 {"SUBELEMENTO", 3, C},
                                 {"TPLICI", 2, C},
                                 {"NUMEROLICI", 9, C},
                                 {"NEMP", 7, N},
                                 {"DATA", 8, D},
                                 {"VALOR", 16, M},
                                 {"HISTORICO", 255, T},
                                 {"COMP_HISTORICO", 255, T},
                                 {"FORNECEDOR", 14, C},
                                 {"NUMEROOBRA", 8, C},
                                 {"CONVENIO", 8, C}}),
        arquivo("EstornoEmpenho.txt", {{"ANO", 4, C},
                                       {"ORGAO", 5, C},
                                       {"EMPENHO", 7, N},
                                       {"CODIGO", 7, N},
                                       {"DATA", 8, D},
                                       {"VALOR", 16, M},
                                       {"MOTIVO", 120, T},
                                       {"LIQUIDADO", 1, C}}),
        arquivo("LiquidacaoEmpenho.txt", {{"ANO", 4, C},
                                          {"ORGAO", 5, C},
                                          {"EMPENHO", 7, N},
                                          {"CODIGO", 7, N},
                                          {"DATA", 8, D},
                                          {"NUMERONF", 15, T},
                                          {"SERIENF", 12, T},
                                          {"DATANF", 8, D},
                                          {"VALOR", 16, M},
                                          {"PARCELA", 5, N}}),
        arquivo("PagamentosEmpenho.txt", pagamento()),
        arquivo("EstornoPagamentoEmpenho.txt", estornoPagamento()),
        arquivo("ReceitaOrcamentaria.txt", {{"CODIGO", 10, C},
                                            {"TPLANCAMENTO", 1, N},
                                            {"BANCO", 3, C},
                                            {"AGENCIA", 6, C},
                                            {"CONTA", 12, C},
                                            {"VALOR", 16, M},
                                            {"MMAA", 6, C}}),
        arquivo("ReceitaExtra.txt", extraOrcamentaria()),
        arquivo("DespesaExtra.txt", extraOrcamentaria()),
        arquivo("Transferencia.txt", {{"CODIGO", 7, N},
                                      {"BANCO_DESTINO", 3, C},
                                      {"AGENCIA_DESTINO", 6, C},
                                      {"CONTA_DESTINO", 12, C},
                                      {"SEPARADOR", 6, C, {}, kMolduraGed},
                                      {"BANCO_ORIGEM", 3, C},
                                      {"AGENCIA_ORIGEM", 6, C},
                                      {"CONTA_ORIGEM", 12, C},
                                      {"MMAA", 6, C},
                                      {"VALOR", 16, M}}),
        arquivo("CancelamentoRestos.txt", {{"ANO", 4, C},
                                           {"ORGAO", 5, C},
                                           {"NEMP", 7, N},
                                           {"NUMERO_EST", 7, N},
                                           {"DATA", 8, D},
                                           {"VALOR", 16, M},
                                           {"HISTORICO", 120, T},
                                           {"LIQUIDADO", 1, C}}),
        arquivo("PagamentosRestos.txt", pagamento()),
        arquivo("EstornoPagamentoRestos.txt", estornoPagamento()),
        arquivo("CadastroConta.txt", {{"BANCO", 3, C}, {"AGENCIA", 6, C}, {"CONTA", 12, C}, {"DESCRICAO", 50, T}}),
        arquivo("Licitacao.txt", {{"NUMERO", 9, C},
                                  {"TIPOLICI", 2, C},
                                  {"DTHOMOLOG", 8, D},
                                  {"QTPROPOSTAS", 3, N},
                                  {"OBJETOLICI", 1, N},
                                  {"VALOR", 16, M},
                                  {"DESCRICAO", 120, T}}),
        arquivo("Fornecedor.txt", {{"CPFCNPJ", 14, C}, {"NOME", 80, T}, {"TIPOCREDOR", 1, C}}),
        arquivo("FornecLicitacao.txt", {{"NUMERO", 9, C}, {"TIPOLICI", 2, C}, {"FORNECEDOR", 14, C}}),
        arquivo("Convenio.txt", {{"NUMERO", 8, C},
                                 {"DT_CELEBRACAO", 8, D},
                                 {"DT_PUBLICACAO", 8, D},
                                 {"DT_VIRGENCIA", 8, D},
                                 {"VALOR_CONV", 16, M},
                                 {"VALOR_CONTRA", 16, M},
                                 {"CONCEDENTE", 50, T},
                                 {"CONVENENTE", 50, T},
                                 {"OBJETIVO", 255, T},
                                 {"JUSTIFICATIVA", 255, T},
                                 {"SITUACAO", 1, N}}),
    };
}

} // namespace

const std::vector<ArquivoGed>& arquivosGed()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // good for callers. C++ runs the initialisation of a local static once, even with several
    // threads calling.
    static const std::vector<ArquivoGed> todos = montar();
    return todos;
}

// Answers a reference into the table of arquivosGed, not a copy. The name must match exactly,
// ending and capitals included: "Fonte.txt" is found, "fonte.txt" is not.
const RecordLayout& leiauteArquivoGed(const QString& nome)
{
    for (const ArquivoGed& a : arquivosGed())
        if (a.nome == nome)
            return a.leiaute;
    // An unknown name ends in an exception, because a reference has no way of saying "none" and an
    // empty layout would hide a mistyped name.
    throw FalhaArquivo(QStringLiteral("Arquivo do GED desconhecido: %1").arg(nome));
}

} // namespace tavrin
