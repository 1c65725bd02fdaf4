#include "CadastrosAno.h"

#include "Insercao.h"

#include "core/CpfCnpj.h"
#include "db/Database.h"

#include <QMap>
#include <QSet>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

// --- Fixed tables of a Brazilian city --------------------------------------

struct OrgaoFixo {
    const char* codigo;
    const char* descr;
    int grupo;
    const char* ug;
    const char* poder;
    bool autarquia;
    bool pequeno;
};
const OrgaoFixo kOrgaos[] = {
    {"01001", "CAMARA MUNICIPAL", 1, "101001", "1", false, true},
    {"02001", "SECRETARIA DE ADMINISTRACAO E GABINETE", 2, "201001", "2", false, true},
    {"02002", "SECRETARIA MUNICIPAL DE EDUCACAO", 2, "201001", "2", false, true},
    {"02003", "SECRETARIA MUNICIPAL DE OBRAS E URBANISMO", 2, "201001", "2", false, false},
    {"02004", "SECRETARIA MUNICIPAL DE ASSISTENCIA SOCIAL", 2, "201001", "2", false, false},
    {"02005", "SECRETARIA MUNICIPAL DE AGRICULTURA", 2, "201001", "2", false, false},
    {"02006", "SECRETARIA MUNICIPAL DE CULTURA E TURISMO", 2, "201001", "2", false, false},
    {"02007", "SECRETARIA MUNICIPAL DE ESPORTE E LAZER", 2, "201001", "2", false, false},
    {"02008", "SECRETARIA MUNICIPAL DE MEIO AMBIENTE", 2, "201001", "2", false, false},
    {"02009", "SECRETARIA MUNICIPAL DE TRANSPORTES", 2, "201001", "2", false, false},
    {"02010", "SECRETARIA MUNICIPAL DE FINANCAS", 2, "201001", "2", false, false},
    {"03001", "FUNDO MUNICIPAL DE SAUDE", 3, "301001", "2", false, true},
    {"04001", "INSTITUTO DE PREVIDENCIA DOS SERVIDORES", 4, "401001", "2", true, true},
};

struct UgFixa {
    const char* ug;
    const char* nome;
};
const UgFixa kUgs[] = {
    {"101001", "CAMARA MUNICIPAL DE SAO BENTO DO ORIENTE"},
    {"201001", "PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE"},
    {"301001", "FUNDO MUNICIPAL DE SAUDE DE SAO BENTO"},
    {"401001", "INSTITUTO DE PREVIDENCIA DE SAO BENTO"},
};

// An action of an órgão: função, subfunção, programa, ação, its fontes and
// the natures it commits.
struct AcaoFixa {
    const char* orgao;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* acao;
    const char* descr;
    const char* fontes;
    const char* naturezas;
};
// Natures by letter, in kNaturezas order.
const AcaoFixa kAcoes[] = {
    {"01001", "01", "031", "0001", "2001", "MANUTENCAO DAS ATIVIDADES LEGISLATIVAS", "001", "ABCDEFH"},
    {"02001", "04", "122", "0002", "2002", "MANUTENCAO DA ADMINISTRACAO GERAL", "001", "ABCDEFGH"},
    {"02001", "28", "843", "0000", "0001", "SERVICO DA DIVIDA INTERNA", "001", "MN"},
    {"02002", "12", "361", "0003", "2003", "MANUTENCAO DO ENSINO FUNDAMENTAL", "112 113", "ABCDEH"},
    {"02002", "12", "365", "0003", "2004", "MANUTENCAO DA EDUCACAO INFANTIL", "113 001", "ABCDE"},
    {"02002", "12", "361", "0003", "1001", "CONSTRUCAO E REFORMA DE ESCOLAS", "190 001", "IJ"},
    {"02003", "15", "451", "0004", "1002", "PAVIMENTACAO DE VIAS URBANAS", "001", "IJ"},
    {"02003", "15", "452", "0004", "2005", "MANUTENCAO DA LIMPEZA URBANA", "001", "ABCDE"},
    {"02004", "08", "244", "0005", "2006", "PROTECAO SOCIAL BASICA", "001", "ABCDKL"},
    {"02005", "20", "606", "0008", "2007", "APOIO AO PEQUENO PRODUTOR RURAL", "001", "ABCDEJ"},
    {"02006", "13", "392", "0009", "2008", "DIFUSAO CULTURAL E EVENTOS", "001", "ABCDEF"},
    {"02007", "27", "812", "0010", "2009", "PROMOCAO DO ESPORTE AMADOR", "001", "ABCDEF"},
    {"02008", "18", "541", "0011", "2010", "PRESERVACAO AMBIENTAL", "001", "ABCDE"},
    {"02009", "26", "782", "0012", "2011", "MANUTENCAO DE ESTRADAS VICINAIS", "001", "ABCDEJ"},
    {"02010", "04", "123", "0002", "2012", "ADMINISTRACAO TRIBUTARIA E FINANCEIRA", "001", "ABCDEF"},
    {"03001", "10", "301", "0006", "2013", "ATENCAO BASICA A SAUDE", "214 001", "ABCDEFH"},
    {"03001", "10", "302", "0006", "2014", "MEDIA E ALTA COMPLEXIDADE", "214", "CDEJ"},
    {"04001", "09", "272", "0007", "2015", "PAGAMENTO DE APOSENTADORIAS E PENSOES", "410", "OP"},
    {"04001", "09", "122", "0007", "2016", "ADMINISTRACAO DO REGIME PROPRIO", "410", "ABCDE"},
};

struct NaturezaFixa {
    const char* codigo;
    const char* descr;
    Retencoes retencoes;
    std::int64_t medio;
    int peso;
    bool folha;
};
// The letters of kAcoes.naturezas index this table: A is the first row.
const NaturezaFixa kNaturezas[] = {
    {"3190110000", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", Retencoes::Folha, 0, 0, true},               // A
    {"3190130000", "OBRIGACOES PATRONAIS", Retencoes::Nenhuma, 0, 0, true},                                      // B
    {"3390300000", "MATERIAL DE CONSUMO", Retencoes::Nenhuma, 450000, 30, false},                                // C
    {"3390390000", "OUTROS SERVICOS DE TERCEIROS - PESSOA JURIDICA", Retencoes::ServicoPJ, 900000, 25, false},   // D
    {"3390360000", "OUTROS SERVICOS DE TERCEIROS - PESSOA FISICA", Retencoes::ServicoPF, 250000, 12, false},     // E
    {"3390140000", "DIARIAS - CIVIL", Retencoes::Nenhuma, 60000, 8, false},                                      // F
    {"3390470000", "OBRIGACOES TRIBUTARIAS E CONTRIBUTIVAS", Retencoes::Nenhuma, 300000, 3, false},              // G
    {"3390920000", "DESPESAS DE EXERCICIOS ANTERIORES", Retencoes::Nenhuma, 350000, 2, false},                   // H
    {"4490510000", "OBRAS E INSTALACOES", Retencoes::ServicoPJ, 6000000, 4, false},                              // I
    {"4490520000", "EQUIPAMENTOS E MATERIAL PERMANENTE", Retencoes::Nenhuma, 1200000, 6, false},                 // J
    {"3390320000", "MATERIAL, BEM OU SERVICO PARA DISTRIBUICAO GRATUITA", Retencoes::Nenhuma, 200000, 8, false}, // K
    {"3390480000", "OUTROS AUXILIOS FINANCEIROS A PESSOAS FISICAS", Retencoes::Nenhuma, 40000, 10, false},       // L
    {"3290210000", "JUROS SOBRE A DIVIDA POR CONTRATO", Retencoes::Nenhuma, 1500000, 2, false},                  // M
    {"4690710000", "PRINCIPAL DA DIVIDA CONTRATUAL RESGATADO", Retencoes::Nenhuma, 3000000, 2, false},           // N
    {"3190010000", "APOSENTADORIAS, RESERVA REMUNERADA E REFORMAS", Retencoes::Folha, 0, 0, true},               // O
    {"3190030000", "PENSOES DO RPPS E DO MILITAR", Retencoes::Folha, 0, 0, true},                                // P
};

struct ReceitaFixa {
    const char* codigo;
    const char* descr;
    const char* fonte;
    int peso;
};
const ReceitaFixa kReceitas[] = {
    {"1112500100", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "001", 8},
    {"1112530100", "IMPOSTO SOBRE TRANSMISSAO INTER VIVOS DE BENS IMOVEIS", "001", 3},
    {"1114511100", "IMPOSTO SOBRE SERVICOS DE QUALQUER NATUREZA", "001", 10},
    {"1113031100", "IMPOSTO DE RENDA RETIDO NA FONTE - TRABALHO", "001", 4},
    {"1121010100", "TAXAS PELO EXERCICIO DO PODER DE POLICIA", "001", 2},
    {"1718012100", "COTA-PARTE DO FUNDO DE PARTICIPACAO DOS MUNICIPIOS", "001", 30},
    {"1728011100", "COTA-PARTE DO ICMS", "001", 20},
    {"1321001100", "REMUNERACAO DE DEPOSITOS BANCARIOS", "001", 1},
    {"1751500100", "TRANSFERENCIAS DO FUNDEB - IMPOSTOS", "112", 10},
    {"1751500200", "TRANSFERENCIAS DO FUNDEB - COMPLEMENTACAO", "113", 3},
    {"1718051100", "TRANSFERENCIA DO SALARIO-EDUCACAO", "190", 2},
    {"1713311100", "TRANSFERENCIAS DO SUS - ATENCAO PRIMARIA", "214", 8},
    {"1215011100", "CONTRIBUICAO DO SERVIDOR AO REGIME PROPRIO", "410", 3},
    {"1215011200", "CONTRIBUICAO PATRONAL AO REGIME PROPRIO", "410", 4},
};

struct FonteFixa {
    const char* codigo;
    const char* descr;
};
const FonteFixa kFontes[] = {
    {"001", "Recursos Ordinarios"},
    {"112", "Transferencias do FUNDEB - Impostos 70%"},
    {"113", "Transferencias do FUNDEB - Impostos 30%"},
    {"190", "Outros Recursos Vinculados a Educacao"},
    {"214", "Transferencias Fundo a Fundo de Recursos do SUS"},
    {"410", "Recursos vinculados ao RPPS - Fundo em Capitalizacao"},
};

const char* const kNomes[] = {"JOSE",   "MARIA", "ANTONIO", "FRANCISCA", "JOAO",     "ANA",    "FRANCISCO", "LUCIANA",
                              "CARLOS", "PAULA", "PEDRO",   "SEVERINA",  "RAIMUNDO", "TEREZA", "MANOEL",    "JULIANA"};
const char* const kSobrenomes[] = {"DA SILVA", "DOS SANTOS", "PEREIRA", "ALVES",    "FERREIRA", "LIMA",     "GOMES",
                                   "COSTA",    "RIBEIRO",    "MARTINS", "CARVALHO", "ARAUJO",   "MEDEIROS", "DANTAS"};
const char* const kRamos[] = {
    "COMERCIO DE MATERIAIS", "CONSTRUTORA",  "DISTRIBUIDORA", "SERVICOS MEDICOS", "TRANSPORTES", "PAPELARIA",
    "INFORMATICA",           "COMBUSTIVEIS", "ALIMENTOS",     "ENGENHARIA"};
const char* const kFantasias[] = {"NORDESTE", "SERTAO",    "ITAPUA",   "BOA VISTA", "PIONEIRA", "ALIANCA",
                                  "POTIGUAR", "SAO JORGE", "PLANALTO", "CENTRAL",   "UNIAO",    "PROGRESSO"};

template <class T, std::size_t N>
const T& qualquer(Sorteio& s, const T (&v)[N])
{
    return v[std::size_t(s.inteiro(0, N - 1))];
}

QString digitos(Sorteio& s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + int(s.inteiro(0, 9)));
    return r;
}

int dv(const QString& base, int pesoInicial, bool cnpj)
{
    int soma = 0;
    int peso = pesoInicial;
    for (QChar c : base) {
        soma += (c.unicode() - u'0') * peso;
        peso = cnpj ? (peso == 2 ? 9 : peso - 1) : peso - 1;
    }
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

QString gerarCpf(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 9);
        c += QChar(u'0' + dv(c, 10, false));
        c += QChar(u'0' + dv(c, 11, false));
        if (ValidarCPF(c))
            return c;
    }
}

QString gerarCnpj(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 8) + QStringLiteral("0001");
        c += QChar(u'0' + dv(c, 5, true));
        c += QChar(u'0' + dv(c, 6, true));
        if (ValidarCNPJ(c))
            return c;
    }
}

} // namespace

QString mmaa(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

QString leiOrcamentaria(int ano)
{
    return QStringLiteral("100/%1").arg(ano - 1);
}

int ModeloAno::banco(int grupo, const QString& fonte) const
{
    const auto i = contaBanco.find({grupo, fonte});
    if (i == contaBanco.end())
        throw std::logic_error("ModeloAno::banco: grupo sem conta para a fonte");
    return i->second;
}

void montarCadastros(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p, int credores)
{
    m.ano = p.ano;
    m.operador = gerarCpf(s);
    m.cnpjEntidade = gerarCnpj(s);
    QSet<QString> orgaosUsados;
    for (const OrgaoFixo& o : kOrgaos) {
        if (!p.cidadeCompleta && !o.pequeno)
            continue;
        m.orgaos.push_back({QString::fromLatin1(o.codigo), QString::fromLatin1(o.descr), QString::fromLatin1(o.ug),
                            o.grupo, QString::fromLatin1(o.poder), o.autarquia});
        orgaosUsados.insert(QString::fromLatin1(o.codigo));
    }
    for (const NaturezaFixa& n : kNaturezas)
        m.naturezas.push_back(
            {QString::fromLatin1(n.codigo), QString::fromLatin1(n.descr), n.retencoes, n.medio, n.peso, n.folha});

    QMap<QString, int> controle;
    for (const AcaoFixa& a : kAcoes) {
        const QString orgao = QString::fromLatin1(a.orgao);
        if (!orgaosUsados.contains(orgao))
            continue;
        int indiceOrgao = 0;
        while (m.orgaos[std::size_t(indiceOrgao)].codigo != orgao)
            ++indiceOrgao;
        const QString chaveControle = orgao + QLatin1String(a.acao);
        if (!controle.contains(chaveControle))
            controle.insert(chaveControle, int(controle.size()) + 1);
        for (const QString& fonte : QString::fromLatin1(a.fontes).split(u' ')) {
            for (QChar letra : QString::fromLatin1(a.naturezas)) {
                Dotacao d;
                d.orgao = indiceOrgao;
                d.funcao = QString::fromLatin1(a.funcao);
                d.subfuncao = QString::fromLatin1(a.subfuncao);
                d.programa = QString::fromLatin1(a.programa);
                d.acao = QString::fromLatin1(a.acao);
                d.natureza = letra.unicode() - u'A';
                d.ndesp = m.naturezas[std::size_t(d.natureza)].codigo;
                d.fonte = fonte;
                d.controle = QStringLiteral("%1").arg(controle.value(chaveControle), 6, 10, QLatin1Char('0'));
                d.sequencia = int(m.dotacoes.size()) + 1;
                m.dotacoes.push_back(d);
            }
        }
    }

    for (const ReceitaFixa& r : kReceitas)
        m.receitas.push_back(
            {QString::fromLatin1(r.codigo), QString::fromLatin1(r.descr), QString::fromLatin1(r.fonte), r.peso});
    m.receitaISS = QStringLiteral("1114511100");
    m.receitaIRRF = QStringLiteral("1113031100");

    // Creditors: the city itself (payrolls) and people and firms.
    QSet<QString> docs{m.cnpjEntidade};
    m.credores.push_back({m.cnpjEntidade, QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES MUNICIPAIS"), true});
    m.credorEntidade = 0;
    while (int(m.credores.size()) < credores) {
        Credor c;
        c.pj = s.chance(700);
        if (c.pj) {
            c.doc = gerarCnpj(s);
            c.nome = QStringLiteral("%1 %2 LTDA")
                         .arg(QLatin1String(qualquer(s, kRamos)), QLatin1String(qualquer(s, kFantasias)));
        } else {
            c.doc = QStringLiteral("000") + gerarCpf(s);
            c.nome = QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(qualquer(s, kNomes)), QLatin1String(qualquer(s, kSobrenomes)),
                              QLatin1String(qualquer(s, kSobrenomes)));
        }
        if (docs.contains(c.doc))
            continue;
        docs.insert(c.doc);
        m.credores.push_back(c);
    }

    // Accounts: one bank account per work group and fonte its appropriations
    // use (group 2 also keeps the ordinary resources that group 1 and 3
    // receive by transfer), then the budget and retention accounts.
    int codigo = 100;
    std::set<std::pair<int, QString>> pares;
    for (const Dotacao& d : m.dotacoes)
        pares.insert({m.orgaos[std::size_t(d.orgao)].grupo, d.fonte});
    for (const Receita& r : m.receitas) {
        const int grupo = r.fonte == u"214" ? 3 : r.fonte == u"410" ? 4 : 2;
        pares.insert({grupo, r.fonte});
    }
    for (const auto& par : pares)
        m.contaBanco[par] = codigo++;
    m.contaReceita = 500;
    m.contaEmpenhosAPagar = 600;
    m.contaRestos = 610;
    m.contaDepositos = 700;
    m.contaISS = 701;
    m.contaIRRF = 702;
    m.contaINSS = 703;
    m.contaRPPS = 704;
}

void gravarCadastros(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString inicio = QStringLiteral("01%1").arg(m.ano);
    auto conta = [&](Insercao& i) {
        r.linhasPorTabela[i.tabela()] += 1;
        ++r.linhas;
    };

    Insercao empresa(banco, t, QStringLiteral("TBEMPRESA"),
                     {"CNPJ", "RAZSOC", "UND_GESTORA", "NOMERESUMIDO", "CIDADE", "UF", "GESTOR", "CONTADOR", "CRC"});
    bool primeira = true;
    std::uint64_t semente = 0;
    for (QChar c : m.cnpjEntidade)
        semente = semente * 10 + std::uint64_t(c.unicode() - u'0');
    Sorteio cnpjs(semente); // the other units' CNPJs follow from the city's
    for (const UgFixa& u : kUgs) {
        bool usada = false;
        for (const Orgao& o : m.orgaos)
            usada = usada || o.ug == QLatin1String(u.ug);
        if (!usada)
            continue;
        empresa.gravar({primeira ? m.cnpjEntidade : gerarCnpj(cnpjs), QString::fromLatin1(u.nome).left(40),
                        QString::fromLatin1(u.ug), QString::fromLatin1(u.nome).left(40),
                        QStringLiteral("SAO BENTO DO ORIENTE"), QStringLiteral("PB"),
                        QStringLiteral("GESTOR MUNICIPAL"), QStringLiteral("CONTADOR RESPONSAVEL"),
                        QStringLiteral("PB-012345/O")});
        conta(empresa);
        primeira = false;
    }

    Insercao orgao(
        banco, t, QStringLiteral("TBORGAO"),
        {"CODIGO", "DESCR", "PODER", "GRUPO_CONT", "AUTARQUIA", "INCORPORADO", "UND_GESTORA", "DATACAD", "OPERADOR"});
    for (const Orgao& o : m.orgaos) {
        orgao.gravar({o.codigo, o.descr, o.poder, o.grupo, o.autarquia ? "S" : "N", "N", o.ug, cadastro, m.operador});
        conta(orgao);
    }

    // Classification rows the appropriations use, each once. A new year
    // already holds the federal functions, subfunctions and natures: the
    // codes it has keep their federal text, the others are added.
    auto seFalta = [&](const QString& sql, const db::Params& p, const QString& tabela) {
        const int n = banco.execute(sql, p, &t);
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    const QString kSqlFuncao = QStringLiteral(
        "insert into TBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(2)), cast(:descr as varchar(52)) "
        "from RDB$DATABASE where not exists (select 1 from TBFUNCAO where CODIGO = :codigo)");
    const QString kSqlSubfuncao = QStringLiteral(
        "insert into TBSUBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(3)), cast(:descr as varchar(50)) "
        "from RDB$DATABASE where not exists (select 1 from TBSUBFUNCAO where CODIGO = :codigo)");
    const QString kSqlNdesp = QStringLiteral(
        "insert into TBNDESP (CODIGO, DESCR, ACEITA) select cast(:codigo as char(10)), cast(:descr as varchar(50)), "
        "'S' from RDB$DATABASE where not exists (select 1 from TBNDESP where CODIGO = :codigo)");
    Insercao programa(banco, t, QStringLiteral("TBPROGRAMA"), {"CODIGO", "DESCR", "TIPO"});
    Insercao acao(banco, t, QStringLiteral("TBACAO"), {"CODIGO", "TIPO", "DESCR"});
    QSet<QString> feitos;
    auto umaVez = [&](const QString& chave) {
        if (feitos.contains(chave))
            return false;
        feitos.insert(chave);
        return true;
    };
    for (const AcaoFixa& a : kAcoes) {
        bool usada = false;
        for (const Orgao& o : m.orgaos)
            usada = usada || o.codigo == QLatin1String(a.orgao);
        if (!usada)
            continue;
        const QString descr = QString::fromLatin1(a.descr);
        if (umaVez(QStringLiteral("F") + QLatin1String(a.funcao)))
            seFalta(kSqlFuncao,
                    {{"codigo", QString::fromLatin1(a.funcao)},
                     {"descr", QStringLiteral("FUNCAO ") + QLatin1String(a.funcao)}},
                    QStringLiteral("TBFUNCAO"));
        if (umaVez(QStringLiteral("S") + QLatin1String(a.subfuncao)))
            seFalta(kSqlSubfuncao,
                    {{"codigo", QString::fromLatin1(a.subfuncao)},
                     {"descr", QStringLiteral("SUBFUNCAO ") + QLatin1String(a.subfuncao)}},
                    QStringLiteral("TBSUBFUNCAO"));
        if (umaVez(QStringLiteral("P") + QLatin1String(a.programa))) {
            programa.gravar({a.programa, QStringLiteral("PROGRAMA ") + QLatin1String(a.programa), 1});
            conta(programa);
        }
        if (umaVez(QStringLiteral("A") + QLatin1String(a.acao))) {
            const char tipo = a.acao[0] == '1' ? 'P' : a.acao[0] == '0' ? 'O' : 'A';
            acao.gravar({a.acao, tipo, descr});
            conta(acao);
        }
    }
    for (const Natureza& n : m.naturezas)
        seFalta(kSqlNdesp, {{"codigo", n.codigo}, {"descr", n.descr.left(50)}}, QStringLiteral("TBNDESP"));

    // Sources the model lacks (the reference rows hold only some codes).
    for (const FonteFixa& f : kFontes) {
        const int n = banco.execute(
            QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) select cast(:codigo as char(3)), "
                           "cast(:descr as char(100)), 'S', 2 from RDB$DATABASE "
                           "where not exists (select 1 from TBFONTE where CODIGO = :codigo and VERSAO = 2)"),
            {{"codigo", QString::fromLatin1(f.codigo)}, {"descr", QString::fromLatin1(f.descr)}}, &t);
        r.linhasPorTabela[QStringLiteral("TBFONTE")] += n;
        r.linhas += n;
    }

    Insercao stn(banco, t, QStringLiteral("TBRECEITA_STNTCE"), {"CODIGO", "DESCRICAO", "ESCRITURADA", "ANO"});
    Insercao receita(banco, t, QStringLiteral("TBRECEITA"), {"CODIGO", "DESCR", "CODIGOSTN", "ACEITA", "VERSAO"});
    for (const Receita& rc : m.receitas) {
        stn.gravar({rc.codigo, rc.descr, "S", QString::number(m.ano)});
        conta(stn);
        receita.gravar({rc.codigo, rc.descr, rc.codigo, "S", 1});
        conta(receita);
    }

    Insercao pcontas(banco, t, QStringLiteral("TBPCONTAS"),
                     {"CODIGO",     "CODCONTA",      "DESCRICAO",    "ACEITALAN", "EXTRAORC", "RPEXERCICIO",
                      "BANCO",      "AGENCIA",       "CONTA",        "NS",        "CA",       "GRUPO_CONTA",
                      "TIPOCONTA",  "TRANSFERENCIA", "DATACAD",      "NREC",      "RETENCAO", "MMAA",
                      "TPESPECIAL", "OPERADOR",      "COD_EXERCANT", "ANO_RP"});
    Insercao tppago(banco, t, QStringLiteral("TBTPPAGO"), {"PCONTAS", "TPPAGO", "ATIVA"});
    for (const auto& [par, codigo] : m.contaBanco) {
        pcontas.gravar({codigo,
                        QStringLiteral("1111101%1").arg(codigo),
                        QStringLiteral("BANCO DO BRASIL - FONTE %1 - GRUPO %2").arg(par.second).arg(par.first),
                        "S",
                        0,
                        "N",
                        "001",
                        "1234-5",
                        QStringLiteral("%1-%2").arg(10000 + codigo).arg(codigo % 10),
                        "D",
                        "1",
                        par.first,
                        "1",
                        0,
                        cadastro,
                        db::Value(),
                        "0",
                        inicio,
                        0,
                        m.operador,
                        codigo,
                        db::Value()});
        conta(pcontas);
        tppago.gravar({codigo, par.second, "S"});
        conta(tppago);
    }
    struct Outra {
        int codigo;
        const char* descr;
        int extra;
        const char* rp;
        const char* tipo;
        const char* retencao;
    };
    const Outra outras[] = {
        {m.contaReceita, "RECEITA ORCAMENTARIA", 0, "N", "2", "0"},
        {m.contaEmpenhosAPagar, "EMPENHOS A PAGAR DO EXERCICIO", 0, "S", "3", "0"},
        {m.contaRestos, "RESTOS A PAGAR DO EXERCICIO ANTERIOR", 4, "N", "3", "0"},
        {m.contaDepositos, "DEPOSITOS E CAUCOES", 1, "N", "5", "0"},
        {m.contaISS, "ISS RETIDO NA FONTE", 1, "N", "5", "1"},
        {m.contaIRRF, "IRRF RETIDO NA FONTE", 1, "N", "5", "2"},
        {m.contaINSS, "INSS RETIDO - REGIME GERAL", 1, "N", "5", "3"},
        {m.contaRPPS, "CONTRIBUICAO RETIDA - REGIME PROPRIO", 1, "N", "5", "4"},
    };
    Insercao retencaoUg(banco, t, QStringLiteral("TBRETENCAO_UG"), {"PCONTAS", "UND_GESTORA"});
    QSet<QString> ugs;
    for (const Orgao& o : m.orgaos)
        ugs.insert(o.ug);
    QStringList listaUgs(ugs.begin(), ugs.end());
    listaUgs.sort();
    for (const Outra& o : outras) {
        pcontas.gravar({o.codigo,
                        QStringLiteral("2188%1").arg(o.codigo),
                        QString::fromLatin1(o.descr),
                        "S",
                        o.extra,
                        o.rp,
                        db::Value(),
                        db::Value(),
                        db::Value(),
                        "C",
                        "1",
                        db::Value(),
                        o.tipo,
                        0,
                        cadastro,
                        o.codigo == m.contaReceita ? db::Value("1") : db::Value(),
                        o.retencao,
                        inicio,
                        0,
                        m.operador,
                        o.codigo,
                        o.extra == 4 ? db::Value(QString::number(m.ano - 1)) : db::Value()});
        conta(pcontas);
        if (QLatin1String(o.retencao) != QLatin1String("0"))
            for (const QString& ug : listaUgs) {
                retencaoUg.gravar({o.codigo, ug});
                conta(retencaoUg);
            }
    }

    Insercao fornec(banco, t, QStringLiteral("TBFORNEC"),
                    {"CODIGO", "NOME", "CIDADE", "UF", "TIPOCREDOR", "MMAA", "DATACAD", "CPFCNPJ", "OPERADOR"});
    int codigo = 1;
    for (const Credor& c : m.credores) {
        fornec.gravar({codigo++, c.nome, QStringLiteral("SAO BENTO DO ORIENTE"), "PB", c.pj ? "2" : "1", inicio,
                       cadastro, c.doc, m.operador});
        conta(fornec);
    }

    Insercao leis(banco, t, QStringLiteral("TBLEIS"),
                  {"NUMERO", "DATA", "TIPO", "DESCRICAO", "DATACAD", "PERCENTUAL", "OPERADOR", "DECRETO"});
    leis.gravar({leiOrcamentaria(m.ano), QDate(m.ano - 1, 12, 15), 1,
                 QStringLiteral("LEI ORCAMENTARIA ANUAL DO EXERCICIO DE %1").arg(m.ano), cadastro,
                 Currency::fromUnits(30), m.operador, "S"});
    conta(leis);
}

void gravarOrcamento(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                     const std::map<std::pair<QString, QString>, Currency>& arrecadado, Sorteio& s, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString ano = QString::number(m.ano);
    auto nulo = [](Currency c) { return c.isZero() ? db::Value() : db::Value(c); };
    Insercao loa(banco, t, QStringLiteral("TBLOADESPESAS"),
                 {"CONTROLE", "ORGAO",     "FUNCAO",       "SUBFUNCAO",   "PROGRAMA", "ACAO",
                  "NDESP",    "FONTE",     "VL_PROPOSTA",  "VL_LEIATUAL", "DATALAN",  "VL_ESP",
                  "VL_SUP",   "VL_EXT",    "VL_ANU",       "DATACAD",     "OV",       "FS",
                  "ANOLOA",   "SEQUENCIA", "VL_REMANCRED", "VL_REMANDEB", "OPERADOR", "ESPECIALIDADE"});
    for (const Dotacao& d : m.dotacoes) {
        const Orgao& o = m.orgaos[std::size_t(d.orgao)];
        const bool vinculada = d.fonte != u"001";
        const int especialidade = d.fonte.startsWith(u'1') ? 3 : d.fonte.startsWith(u'2') ? 2 : 0;
        loa.gravar({d.controle,
                    o.codigo,
                    d.funcao,
                    d.subfuncao,
                    d.programa,
                    d.acao,
                    d.ndesp,
                    d.fonte,
                    d.lei,
                    d.lei,
                    cadastro,
                    nulo(d.esp),
                    nulo(d.sup),
                    nulo(d.ext),
                    nulo(d.anu),
                    cadastro,
                    vinculada ? "V" : "O",
                    o.grupo == 4 ? "S" : "F",
                    ano,
                    d.sequencia,
                    nulo(d.remCred),
                    nulo(d.remDeb),
                    m.operador,
                    especialidade});
    }
    r.linhasPorTabela[loa.tabela()] += loa.linhas();
    r.linhas += loa.linhas();

    Insercao loaReceita(banco, t, QStringLiteral("TBLOARECEITA"),
                        {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE",
                         "OPERADOR", "TIPO_LANC", "VERSAO_REC"});
    for (const auto& [chave, valor] : arrecadado) {
        const QString& fonte = chave.second;
        const QString ug = fonte == u"214"   ? QStringLiteral("301001")
                           : fonte == u"410" ? QStringLiteral("401001")
                                             : QStringLiteral("201001");
        // The forecast misses the collection by up to a tenth either way,
        // rounded to whole hundreds of reais.
        const Currency previsto = Currency::fromUnits((valor.cents() / 100 * s.inteiro(90, 110) / 100) / 100 * 100);
        loaReceita.gravar({chave.first, cadastro, previsto, previsto, ano, ug, fonte, m.operador, 1, 1});
    }
    r.linhasPorTabela[loaReceita.tabela()] += loaReceita.linhas();
    r.linhas += loaReceita.linhas();
}

} // namespace tavrin::gerador
